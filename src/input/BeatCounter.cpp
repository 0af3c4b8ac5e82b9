/*
 * Converts beat numbers reported by the music into delayed game beats. Prepare picks the track,
 * Activate attaches the beat system to the music player's instance, and each fixed step polls the
 * published number. A change is either used up by the count-in or starts a coroutine that raises
 * DoBeat after the delay.
 */
#include "input/BeatCounter.h"

#include "audio/MusicPlayer.h"
#include "audio/MusicTrack.h"
#include "audio/TrackPlaylist.h"
#include "core/GameCore.h"
#include "input/BeatSystem.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace {
// The level hub's music player: the core one in the full game; when the level plays alone, its authored
// one, or else the one its scene holds.
MusicPlayer* HubMusicPlayer(const ::SceneCore* hub) {
    if (!hub) return nullptr;
    if (hub->MusicPlayer) return hub->MusicPlayer.Get();
    // In the full game a missing hub player gives null, and Activate then returns without
    // attaching or logging.
    return hub->PlayingSolo ? MusicPlayer::InScene(hub->GetScene()) : nullptr;
}
}  // namespace

void BeatCounter::Prepare() {
    _countIn = InitialCountIn;
    _bS = GetComponent<BeatSystem>();
    const ::SceneCore* hub = SceneCore.Get();
    if (hub && !hub->PlayingSolo) {
        const ::GameCore* core = hub->GameCore.Get();
        // Without a playlist the ReadTrack already set is kept.
        if (const TrackPlaylist* playlist = core ? core->Playlist.Get() : nullptr)
            ReadTrack = playlist->Track(hub->ThisLevelNumber);
    }
}

void BeatCounter::Activate() {
    MusicPlayer* player = HubMusicPlayer(SceneCore.Get());
    if (!player) return;
    if (!_bS) {
        tw::Log::Warning("No bS assigned?");
        return;
    }
    _bS->AssignBeatEvent(player->Instance);
}

tw::Routine BeatCounter::DelayedBeat(float seconds) {
    co_await tw::Seconds{seconds};
    // Counted before raising, so listeners see the number of the beat they are handling.
    ++OffsetBeat;
    DoBeat.Raise();
}

void BeatCounter::CommenceFixedUpdate() {
    Beat = BeatSystem::Beat();
    if (Beat != _previousBeat) {
        // With InitialCountIn 2, the first two changes are swallowed and the third starts a
        // delayed beat.
        if (_countIn > 0) {
            --_countIn;
        } else {
            const bool solo = !SceneCore || SceneCore->PlayingSolo;
            const float delay = solo || !ReadTrack ? _delay : ReadTrack->RealDelay();
            // Each beat waits in its own coroutine, so a delay longer than a beat leaves several
            // pending at once.
            StartCoroutine(DelayedBeat(delay));
        }
    }
    _previousBeat = Beat;
}

void BeatCounter::Reflect(tw::TypeBuilder<BeatCounter>& type) {
    type.Base<SceneObject>()
        .Field("ReadTrack", &BeatCounter::ReadTrack)
        .Field("InitialCountIn", &BeatCounter::InitialCountIn)
        .Field("_delay", &BeatCounter::_delay);
}

TW_REGISTER_COMPONENT(BeatCounter)
