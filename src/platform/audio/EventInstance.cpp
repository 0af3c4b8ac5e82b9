/*
 * Passes each call on an event handle to the AudioSystem it points to, handing over the whole
 * handle, slot and generation included. Nothing else about the instance is kept here, so copies of
 * a handle act on the same event. A default-made handle has no engine, and its calls answer
 * InvalidHandle without going further.
 */
#include "platform/audio/EventInstance.h"

#include "platform/audio/AudioSystem.h"

namespace tw {

// False for a default-made handle; otherwise the engine decides, so the answer can change between
// two calls on an unchanged handle.
bool EventInstance::IsValid() const {
    return system_ && system_->IsValid(*this);
}
AudioResult EventInstance::Start() {
    return system_ ? system_->Start(*this) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::Stop(StopMode mode) {
    return system_ ? system_->Stop(*this, mode) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::Release() {
    return system_ ? system_->Release(*this) : AudioResult::InvalidHandle;
}
// Without an engine the output is left unwritten, so the caller must look at the result before
// reading `state`. The other getters work the same way.
AudioResult EventInstance::GetPlaybackState(PlaybackState* state) const {
    return system_ ? system_->GetPlaybackState(*this, state) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::SetVolume(float volume) {
    return system_ ? system_->SetVolume(*this, volume) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::GetVolume(float* volume) const {
    return system_ ? system_->GetVolume(*this, volume) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::SetParameterByName(std::string_view name, float value) {
    return system_ ? system_->SetLocalParameter(*this, name, value) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::GetParameterByName(std::string_view name, float* value) const {
    return system_ ? system_->GetLocalParameter(*this, name, value) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::Set3DPosition(const glm::vec3& position) {
    return system_ ? system_->SetPosition(*this, position) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::AttachToNode(const Node* node) {
    return system_ ? system_->AttachToNode(*this, node) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::SetUserData(void* data) {
    return system_ ? system_->SetUserData(*this, data) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::GetUserData(void** data) const {
    return system_ ? system_->GetUserData(*this, data) : AudioResult::InvalidHandle;
}
AudioResult EventInstance::SetCallback(AudioEventCallback callback, uint32_t mask) {
    return system_ ? system_->SetCallback(*this, callback, mask) : AudioResult::InvalidHandle;
}

}  // namespace tw
