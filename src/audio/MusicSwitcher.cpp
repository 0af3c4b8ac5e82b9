/*
 * Translates navigation, scene and overlay events into global audio parameters. Init subscribes
 * the handlers and looks up the three parameter ids, Begin brings track, music and filter to their
 * starting state, and Finish removes the subscriptions. Init has to come before Begin, since the
 * values are sent through the ids it stores. References that are not set are skipped, so the
 * switcher also works with part of its wiring.
 */
#include "audio/MusicSwitcher.h"

#include "audio/AudioPaths.h"
#include "audio/MusicPlayer.h"
#include "audio/MusicTrack.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "core/StateController.h"
#include "level/SceneCoreFinder.h"
#include "navigation/Scroller.h"
#include "platform/audio/AudioSystem.h"

void MusicSwitcher::Init() {
    if (Scroller) {
        Scroller->NearestLevelHasChanged.Subscribe(this, &MusicSwitcher::SwitchTrack);
        Scroller->Settled.Subscribe(this, &MusicSwitcher::PlayStaticSound);
    }
    if (SceneCoreFinder) {
        SceneCoreFinder->ActivatedAScene.Subscribe(this, &MusicSwitcher::Clarify);
        SceneCoreFinder->DeactivatedAScene.Subscribe(this, &MusicSwitcher::Declarify);
    }
    if (StateController) StateController->OverlayStateChanged.Subscribe(this, &MusicSwitcher::CheckState);
    if (const tw::AudioSystem* audio = tw::AudioSystem::Current()) {
        _musicTrackID = audio->FindParameter(AudioPaths::MusicLevelSelect);
        _gameboyID = audio->FindParameter(AudioPaths::GameboyFilter);
        _menuID = audio->FindParameter(AudioPaths::MenuOpenParameter);
    }
}

void MusicSwitcher::Finish() {
    // Mirrors Init pair by pair; a subscription added there needs its removal here, or the event
    // source would keep a handler to this object after it has finished.
    if (Scroller) {
        Scroller->NearestLevelHasChanged.Unsubscribe(this, &MusicSwitcher::SwitchTrack);
        Scroller->Settled.Unsubscribe(this, &MusicSwitcher::PlayStaticSound);
    }
    if (SceneCoreFinder) {
        SceneCoreFinder->ActivatedAScene.Unsubscribe(this, &MusicSwitcher::Clarify);
        SceneCoreFinder->DeactivatedAScene.Unsubscribe(this, &MusicSwitcher::Declarify);
    }
    if (StateController) StateController->OverlayStateChanged.Unsubscribe(this, &MusicSwitcher::CheckState);
}

void MusicSwitcher::Begin() {
    // The track is chosen before the music starts, so that it opens on the targeted level's track
    // rather than switching after the first moment.
    if (Scroller) SwitchTrack(Scroller->TargetGroove());
    if (MusicPlayer) MusicPlayer->TurnOn();
    // The subscriptions report changes, not the present state, so the filter is set here from
    // Focused. Without a scroller it is off.
    if (Scroller && Scroller->Focused)
        Clarify();
    else
        Declarify();
}

// The level is an index into the playlist, but the value sent is the track's own ParameterNumber:
// if the track at index 3 has ParameterNumber 7, the parameter becomes 7.0. Without a track the
// previous value stays in force.
void MusicSwitcher::SwitchTrack(int level) {
    // The playlist logs a level without a track.
    if (const MusicTrack* track = Playlist ? Playlist->Track(level) : nullptr)
        Set(_musicTrackID, static_cast<float>(track->ParameterNumber));
}

void MusicSwitcher::PlayStaticSound() {
    // Needs both switches: the music switch is tested here and the sounds switch inside PlaySound.
    if (MusicPlayer && MusicPlayer->IsEnabled && SoundPrompter)
        SoundPrompter->PlaySound(AudioPaths::LevelSwitch);
}

void MusicSwitcher::Clarify() {
    Set(_gameboyID, 1.0f);
}

void MusicSwitcher::Declarify() {
    Set(_gameboyID, 0.0f);
}

void MusicSwitcher::CheckState() {
    // Compared with the controller's own SettingsState, so a different overlay, or no controller,
    // gives 0.
    const bool settings =
        StateController && StateController->CurrentOverlayState == StateController->SettingsState;
    Set(_menuID, settings ? 1.0f : 0.0f);
}

void MusicSwitcher::Set(tw::ParameterId id, float value) const {
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) audio->SetGlobalParameter(id, value);
}

void MusicSwitcher::Reflect(tw::TypeBuilder<MusicSwitcher>& type) {
    type.Base<LiveCoreObject>()
        .Field("StateController", &MusicSwitcher::StateController)
        .Field("SceneCoreFinder", &MusicSwitcher::SceneCoreFinder)
        .Field("MusicPlayer", &MusicSwitcher::MusicPlayer)
        .Field("SoundPrompter", &MusicSwitcher::SoundPrompter)
        .Field("Playlist", &MusicSwitcher::Playlist)
        .Field("Scroller", &MusicSwitcher::Scroller);
}

TW_REGISTER_COMPONENT(MusicSwitcher)
