/*
 * Describes music tracks to reflection and maps a level index to its track. The playlist's Init
 * gathers the MusicTrack components under its node, and Track then looks levels up in that list.
 */
#include "audio/MusicTrack.h"

#include "audio/TrackPlaylist.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void MusicTrack::Reflect(tw::TypeBuilder<MusicTrack>& type) {
    type.Field("BPM", &MusicTrack::BPM)
        .Field("ParameterNumber", &MusicTrack::ParameterNumber)
        .Field("Delay", &MusicTrack::Delay)
        .Field("MusicalOneshot", &MusicTrack::MusicalOneshot)
        .Field("Stinger", &MusicTrack::Stinger);
}

void TrackPlaylist::Init() {
    if (Tracks.size() != 12) tw::Log::Warning("There should be 12 tracks set here ");
    std::vector<MusicTrack*> found;
    GetNode()->GetComponentsInChildren(found, true);
    // Replaces the authored list: from here on the order in which the search finds the components
    // decides which level gets which track.
    Tracks.assign(found.begin(), found.end());
}

MusicTrack* TrackPlaylist::Track(int level) const {
    // With 12 tracks, levels 0 to 11 are in range; -1, 12 and an empty reference all end in the
    // warning and null.
    MusicTrack* track = level >= 0 && static_cast<size_t>(level) < Tracks.size()
                            ? Tracks[static_cast<size_t>(level)].Get()
                            : nullptr;
    if (!track) tw::Log::Warning(tw::Format("No music track for level {0}", level));
    return track;
}

void TrackPlaylist::Reflect(tw::TypeBuilder<TrackPlaylist>& type) {
    type.Base<LiveCoreObject>().Field("Tracks", &TrackPlaylist::Tracks);
}

TW_REGISTER_COMPONENT(MusicTrack)
TW_REGISTER_COMPONENT(TrackPlaylist)
