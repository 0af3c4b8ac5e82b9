#pragma once
#include <cstdint>
#include <string_view>

namespace tw {

class EventInstance;

// Outcome of every sound-engine call. Calls never throw; a bad handle or name is a result, not a crash.
enum class AudioResult : uint8_t {
    Ok,
    InvalidHandle,  // the instance was released and has gone, or never existed
    EventNotFound,  // no such event path in the bank
    ParameterNotFound,
    InvalidParameter,
    NoEngine,        // no sound engine in this world
    OutOfInstances,  // every instance slot is in use
};
std::string_view AudioResultName(AudioResult result);

enum class StopMode : uint8_t { AllowFadeOut, Immediate };

enum class PlaybackState : uint8_t { Stopped, Starting, Playing, Stopping };

// Timeline notifications, as bits of a callback mask.
enum AudioCallbackType : uint32_t {
    CallbackTimelineMarker = 1u << 0,
    CallbackTimelineBeat = 1u << 1,
};

// Where a beat of a music event fell. `position` is milliseconds since the track started; `sample` is the
// exact output sample of the beat (counted from the mixer's first sample).
struct TimelineBeatProperties {
    int bar = 0;   // 1-based, counted from the start of the current track
    int beat = 0;  // 1-based within the bar
    int position = 0;
    float tempo = 0.0f;
    int timeSignatureUpper = 4;
    int timeSignatureLower = 4;
    uint64_t sample = 0;
};

// `name` points into the loaded bank and stays valid as long as the sound engine lives.
struct TimelineMarkerProperties {
    const char* name = "";
    int position = 0;
    uint64_t sample = 0;
};

// Called on the mixer's thread: it must not allocate, lock, log or touch files. `parameters` points at a
// TimelineBeatProperties or TimelineMarkerProperties, by `type`.
using AudioEventCallback = AudioResult (*)(AudioCallbackType type, EventInstance instance, void* parameters);

// A global parameter, resolved once by name and then set by id.
struct ParameterId {
    int16_t index = -1;
    bool IsValid() const { return index >= 0; }
    bool operator==(const ParameterId&) const = default;
};

}  // namespace tw
