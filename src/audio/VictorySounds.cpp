/*
 * Fetches the core's playlist once in Prepare and later plays the stinger of whichever level's
 * track is asked for.
 */
#include "audio/VictorySounds.h"

#include "audio/MusicTrack.h"
#include "audio/TrackPlaylist.h"
#include "core/GameCore.h"
#include "level/SceneCore.h"

void VictorySounds::Prepare() {
    BespokeSound::Prepare();
    const ::SceneCore* hub = SceneCore.Get();
    // Solo play leaves _playlist unset, which PlayVictorySound treats as nothing to play.
    if (hub && !hub->PlayingSolo)
        if (const ::GameCore* core = hub->GameCore.Get()) _playlist = core->Playlist;
}

void VictorySounds::PlayVictorySound(int level) {
    const TrackPlaylist* playlist = _playlist.Get();
    // A level without a track gives null and ends here too.
    if (const MusicTrack* track = playlist ? playlist->Track(level) : nullptr) PlayEventSound(track->Stinger);
}

void VictorySounds::Reflect(tw::TypeBuilder<VictorySounds>& type) {
    type.Base<BespokeSound>().Method("PlayVictorySound", &VictorySounds::PlayVictorySound);
}

TW_REGISTER_COMPONENT(VictorySounds)
