/*
 * Plays a per-level sound event when the trigger is entered. Prepare copies the event's name from
 * the playlist track for this level, and Entered plays it through the level's sound prompter; a
 * level played solo logs a line instead.
 */
#include "audio/MusicalOneshot.h"

#include "audio/MusicTrack.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "core/GameCore.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"

namespace {
bool Solo(const SceneCore* level) {
    // A missing SceneCore counts as solo, so code past this test can dereference SceneCore.
    return !level || level->PlayingSolo;
}
}  // namespace

void MusicalOneshot::Prepare() {
    TriggerReactor::Prepare();
    if (Solo(SceneCore.Get())) return;
    const ::GameCore* core = SceneCore->GameCore.Get();
    const TrackPlaylist* playlist = core ? core->Playlist.Get() : nullptr;
    if (const MusicTrack* track = playlist ? playlist->Track(SceneCore->ThisLevelNumber) : nullptr)
        _event = track->MusicalOneshot;
}

void MusicalOneshot::Entered() {
    TriggerReactor::Entered();
    if (Solo(SceneCore.Get())) {
        tw::Log::Debug("DING");
        return;
    }
    // Empty when no core, playlist or track was found, or the track names no one-shot.
    if (_event.empty()) return;
    if (::SoundPrompter* sounds = SceneCore->SoundPrompter.Get()) sounds->PlaySound(_event);
}

void MusicalOneshot::Reflect(tw::TypeBuilder<MusicalOneshot>& type) {
    type.Base<TriggerReactor>();
}

TW_REGISTER_COMPONENT(MusicalOneshot)
