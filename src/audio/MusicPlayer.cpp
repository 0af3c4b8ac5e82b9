/*
 * Owns the music event instance from creation to release and ties it to the music switch and the
 * application's focus. PreInit loads the switch and creates the instance, TurnOn starts it, and
 * OnDestroy ends it. The switch sets the volume and does not stop the event, so its timeline runs
 * on while muted. TurnOn and Mute also inform the sound prompter, so that ambience can stand in
 * for silent music.
 */
#include "audio/MusicPlayer.h"

#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/ApplicationFocus.h"
#include "platform/scene/World.h"

using BrassOwl::SaveLoad::SaveLoadManager;

void MusicPlayer::Awake() {
    tw::ApplicationFocus::Changed().Subscribe(this, &MusicPlayer::OnApplicationFocus);
}

void MusicPlayer::OnDestroy() {
    tw::ApplicationFocus::Changed().Unsubscribe(this, &MusicPlayer::OnApplicationFocus);
    // Stopped at once rather than faded, then released and cleared, so that no handle to the
    // released instance stays here.
    Instance.Stop(tw::StopMode::Immediate);
    Instance.Release();
    Instance = {};
}

// Through the hub in the game; a level played without the core scene brings its own pair.
::SoundPrompter* MusicPlayer::Prompter() const {
    // With a hub present its answer is final, even if null; the scene search is for a level on its
    // own.
    if (GameCore) return GameCore->SoundPrompter.Get();
    std::vector<::SoundPrompter*> found;
    if (const tw::Scene* scene = GetScene()) scene->GetComponentsInChildren(found, true);
    return found.empty() ? nullptr : found.front();
}

MusicPlayer* MusicPlayer::InScene(const tw::Scene* scene) {
    std::vector<MusicPlayer*> found;
    if (scene) scene->GetComponentsInChildren(found, true);
    return found.empty() ? nullptr : found.front();
}

void MusicPlayer::PreInit() {
    IsEnabled = SaveLoadManager::GetMusicState();
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) {
        Instance = audio->CreateInstance(MusicEvent);
        Instance.AttachToNode(GetNode());
    }
}

void MusicPlayer::TurnOn() {
    // The volume is set before the start, so muted music is not heard for a moment.
    Instance.SetVolume(IsEnabled ? 1.0f : 0.0f);
    Instance.Start();
    if (::SoundPrompter* sounds = Prompter()) sounds->Ambify(!IsEnabled);
    TurnedOn.Raise();
}

void MusicPlayer::Mute(bool mute) {
    // Must change before Ambify, which looks up the music player and reads its IsEnabled: with the
    // old value of true, Ambify(true) would stop the ambience instead of starting it.
    IsEnabled = !mute;
    Instance.SetVolume(mute ? 0.0f : 1.0f);
    if (::SoundPrompter* sounds = Prompter()) sounds->Ambify(mute);
}

void MusicPlayer::SetPaused(bool paused) {
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) audio->SetPaused(paused);
}

void MusicPlayer::OnApplicationFocus(bool focused) {
    SetPaused(!focused);
}

void MusicPlayer::SavePrefs() {
    SaveLoadManager::SetMusic(IsEnabled);
}

void MusicPlayer::Reflect(tw::TypeBuilder<MusicPlayer>& type) {
    type.Base<CoreObject>()
        .Field("IsEnabled", &MusicPlayer::IsEnabled)
        .Field("MusicEvent", &MusicPlayer::MusicEvent)
        .Method("TurnOn", &MusicPlayer::TurnOn)
        .Method("Mute", &MusicPlayer::Mute)
        .Method("SetPaused", &MusicPlayer::SetPaused)
        .Method("SavePrefs", &MusicPlayer::SavePrefs);
}

TW_REGISTER_COMPONENT(MusicPlayer)
