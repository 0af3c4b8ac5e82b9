#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioTypes.h"

namespace tw {

class AudioSystem;
class Node;

// A handle to one playing (or ready) event of the sound engine. Copyable; once the instance is released
// and has finished, every call returns InvalidHandle and does nothing. Main thread only, except
// GetUserData, which a timeline callback may call on the mixer's thread.
class EventInstance {
public:
    EventInstance() = default;
    EventInstance(AudioSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    bool IsValid() const;
    AudioResult Start();
    AudioResult Stop(StopMode mode);
    // Frees the instance once it has stopped (a playing one plays on to its end first).
    AudioResult Release();
    AudioResult GetPlaybackState(PlaybackState* state) const;
    AudioResult SetVolume(float volume);
    AudioResult GetVolume(float* volume) const;
    // The event's own parameters, by name (resolved against the event's description).
    AudioResult SetParameterByName(std::string_view name, float value);
    AudioResult GetParameterByName(std::string_view name, float* value) const;
    AudioResult Set3DPosition(const glm::vec3& position);
    // Follows the node's position every frame until detached (null) or the node is destroyed.
    AudioResult AttachToNode(const Node* node);
    AudioResult SetUserData(void* data);
    AudioResult GetUserData(void** data) const;
    // `callback` runs on the mixer's thread for each notification kind in `mask` (AudioCallbackType
    // bits); null removes it.
    AudioResult SetCallback(AudioEventCallback callback, uint32_t mask);

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    AudioSystem* System() const { return system_; }
    bool operator==(const EventInstance&) const = default;

private:
    AudioSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tw
