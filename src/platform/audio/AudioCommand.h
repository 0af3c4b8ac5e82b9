#pragma once
#include <atomic>
#include <cstdint>

#include "platform/audio/AudioTypes.h"

namespace tw {

constexpr int kMaxInstances = 256;
constexpr int kMaxVoices = 64;

// Main thread -> mixer. Plain data, copied through the lock-free command queue.
struct AudioCommand {
    enum class Type : uint8_t {
        Create,  // slot, generation, index = event
        Start,   // serial in v[0] bits
        Stop,    // mode = StopMode
        Release,
        SetVolume,      // v[0]
        SetLocal,       // index = local parameter, v[0]
        SetGlobal,      // index = global parameter, v[0]
        SetPosition,    // v[0..2]
        SetListener,    // v[0..2] attenuation point, v[3] unused; followed by ListenerFrame
        ListenerFrame,  // v[0..2] listener position, v[3..5] listener right (v packed as below)
        Suspend,        // mode = 1 suspend, 0 resume
    } type = Type::Create;
    uint8_t mode = 0;
    int16_t index = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t serial = 0;
    float v[6] = {};
};

// Mixer -> main thread.
struct AudioReply {
    enum class Type : uint8_t { Freed, Log } type = Type::Freed;
    AudioResult result = AudioResult::Ok;
    uint32_t slot = 0, generation = 0;
    const char* text = nullptr;  // static storage only
};

// What both threads may touch of an instance slot; everything else is owned by one side.
struct AudioSharedSlot {
    std::atomic<uint32_t> generation{0};  // written by the main thread before any command names it
    std::atomic<void*> userData{nullptr};
    std::atomic<AudioEventCallback> callback{nullptr};
    std::atomic<uint32_t> callbackMask{0};
    std::atomic<uint8_t> state{0};           // PlaybackState, written by the mixer
    std::atomic<uint32_t> appliedSerial{0};  // last start/stop command the mixer has applied
};

}  // namespace tw
