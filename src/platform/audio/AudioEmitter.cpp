/*
 * Drives one sound event from a scene node's enable, disable and destroy hooks. Play and
 * SetParameter go through Ensure, which obtains the instance, while Stop and IsPlaying work only
 * with the one already held. Parameter values are remembered apart from the instance.
 */
#include "platform/audio/AudioEmitter.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Node.h"

namespace tw {

// While the instance stays valid, a changed Event has no effect. A failure is not remembered, so
// the next call tries again.
bool AudioEmitter::Ensure() {
    if (instance_.IsValid()) return true;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || Event.empty()) return false;
    if (audio->CreateInstance(Event, &instance_) != AudioResult::Ok) return false;
    instance_.AttachToNode(GetNode());
    // Runs before Play reaches Start, so the event begins with the values set earlier.
    for (const auto& [name, value] : params_)
        instance_.SetParameterByName(name, value);
    return true;
}

void AudioEmitter::Play() {
    if (Ensure()) instance_.Start();
}

void AudioEmitter::Stop() {
    if (instance_.IsValid()) instance_.Stop(AllowFadeOut ? StopMode::AllowFadeOut : StopMode::Immediate);
}

bool AudioEmitter::IsPlaying() const {
    PlaybackState s = PlaybackState::Stopped;
    if (instance_.GetPlaybackState(&s) != AudioResult::Ok) return false;
    return s == PlaybackState::Playing || s == PlaybackState::Starting;
}

// Keeps the value even when no instance can be made; otherwise it may create one, but does not
// start it.
void AudioEmitter::SetParameter(std::string_view name, float value) {
    bool found = false;
    for (auto& [n, v] : params_)
        if (n == name) v = value, found = true;
    if (!found) params_.emplace_back(std::string(name), value);
    if (Ensure()) instance_.SetParameterByName(name, value);
}

void AudioEmitter::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioEmitter::OnDisable() {
    if (StopOnDisable) Stop();
}

void AudioEmitter::OnDestroy() {
    if (instance_.IsValid()) {
        // Fades out even when AllowFadeOut is false.
        instance_.Stop(StopMode::AllowFadeOut);
        instance_.Release();
    }
    instance_ = {};
}

void AudioEmitter::Reflect(TypeBuilder<AudioEmitter>& type) {
    type.Field("Event", &AudioEmitter::Event)
        .Field("PlayOnEnable", &AudioEmitter::PlayOnEnable)
        .Field("StopOnDisable", &AudioEmitter::StopOnDisable)
        .Field("AllowFadeOut", &AudioEmitter::AllowFadeOut)
        .Method("Play", &AudioEmitter::Play)
        .Method("Stop", &AudioEmitter::Stop);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::AudioEmitter)
