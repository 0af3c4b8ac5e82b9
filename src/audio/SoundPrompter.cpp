/*
 * Plays one-shot sounds and two loops, ambience and clock, under the sounds switch. PreInit loads
 * the switch and creates the loop instances, which are then started and stopped as needed and
 * released in OnDestroy. Ambience depends on two switches, sounds on and music off, so this class
 * and MusicPlayer both call Ambify when theirs changes. The base class Prompter is also reflected
 * and registered here.
 */
#include "audio/SoundPrompter.h"

#include "audio/AudioPaths.h"
#include "audio/MusicPlayer.h"
#include "core/GameCore.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/audio/AudioSystem.h"

using BrassOwl::SaveLoad::SaveLoadManager;

namespace {
bool Playing(const tw::EventInstance& e) {
    // Starts as Stopped, so a query that writes nothing reads as not playing.
    tw::PlaybackState s = tw::PlaybackState::Stopped;
    e.GetPlaybackState(&s);
    // Starting counts as playing, so a second request does not restart a loop that is about to
    // sound.
    return s == tw::PlaybackState::Playing || s == tw::PlaybackState::Starting;
}
}  // namespace

void Prompter::Reflect(tw::TypeBuilder<Prompter>& type) {
    type.Base<CoreObject>().Field("IsEnabled", &Prompter::IsEnabled).Method("Mute", &Prompter::Mute);
}

void SoundPrompter::PreInit() {
    IsEnabled = SaveLoadManager::GetSoundsState();
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) {
        AmbientInstance = audio->CreateInstance(AudioPaths::Ambience);
        ClockLoopInstance = audio->CreateInstance(AudioPaths::ClockLoop);
    }
}

void SoundPrompter::PlaySound(const std::string& name) {
    if (!IsEnabled) return;
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) audio->PlayOneShot(name, glm::vec3(0.0f));
}

void SoundPrompter::PlaySound(tw::AudioEmitter* emitter) {
    if (IsEnabled && emitter) emitter->Play();
}

void SoundPrompter::Ambify(bool on) {
    // The hub's player in the game, or the scene's own when a level runs without the core.
    const ::MusicPlayer* music =
        GameCore ? GameCore->CoreMusicPlayer.Get() : MusicPlayer::InScene(GetScene());
    const bool musicOn = music && music->IsEnabled;
    // The argument is a request, not an order: with sounds on and music off the loop starts, but
    // with music on, Ambify(true) ends in the stop below. A missing music player counts as music
    // off.
    if (on && !musicOn && IsEnabled) {
        if (!Playing(AmbientInstance)) AmbientInstance.Start();
    } else {
        AmbientInstance.Stop(tw::StopMode::AllowFadeOut);
    }
}

void SoundPrompter::PlayClockLoop(bool state) {
    if (IsEnabled && state) {
        if (!Playing(ClockLoopInstance)) ClockLoopInstance.Start();
    } else {
        ClockLoopInstance.Stop(tw::StopMode::AllowFadeOut);
    }
}

void SoundPrompter::Mute(bool mute) {
    // Set first because Ambify reads it: unmuting with the music off then starts the ambience,
    // while with the music on it stays silent.
    IsEnabled = !mute;
    Ambify(!mute);
}

void SoundPrompter::SavePrefs() {
    SaveLoadManager::SetSounds(IsEnabled);
}

void SoundPrompter::OnDestroy() {
    for (tw::EventInstance* e : {&AmbientInstance, &ClockLoopInstance}) {
        e->Stop(tw::StopMode::Immediate);
        e->Release();
        *e = {};
    }
}

void SoundPrompter::Reflect(tw::TypeBuilder<SoundPrompter>& type) {
    // The cast below picks the string overload of PlaySound; the bare name would be ambiguous.
    type.Base<Prompter>()
        .Method("Ambify", &SoundPrompter::Ambify)
        .Method("PlayClockLoop", &SoundPrompter::PlayClockLoop)
        .Method("SavePrefs", &SoundPrompter::SavePrefs)
        .Method("PlaySound",
                static_cast<void (SoundPrompter::*)(const std::string&)>(&SoundPrompter::PlaySound));
}

TW_REGISTER_COMPONENT(Prompter)
TW_REGISTER_COMPONENT(SoundPrompter)
