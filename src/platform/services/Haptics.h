#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace tw {

// The standard haptic presets of phone haptics libraries.
enum class HapticPreset : uint8_t {
    Selection,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// An authored haptic pattern: rumble segments played one after another.
struct HapticClip {
    struct Segment {
        float seconds = 0.0f;
        float low = 0.0f;   // heavy motor, 0..1
        float high = 0.0f;  // light motor, 0..1
    };
    std::string Name;
    std::vector<Segment> Segments;
};

// One recorded haptics request.
struct HapticRequest {
    enum class Kind : uint8_t { Preset, Emphasis, Clip };
    Kind kind = Kind::Preset;
    HapticPreset preset = HapticPreset::Selection;
    float amplitude = 0.0f;  // emphasis
    float frequency = 0.0f;  // emphasis
    const HapticClip* clip = nullptr;
    bool felt = false;  // a gamepad rumbled
};

// Haptic feedback on gamepad rumble (through the input room's Gamepads). Presets and the emphasis map
// onto the two motors with strengths and durations chosen to feel distinct; clips play their segments
// in turn (advanced by a HapticsSystem in the world's loop). Without a gamepad nothing is felt, silently.
// Every request is recorded (the last 64) so that tests can see what was asked for.
class Haptics {
public:
    using Request = HapticRequest;
    struct Rumble {
        float low, high;
        uint32_t milliseconds;
    };

    static void PlayPreset(HapticPreset preset);
    // Amplitude and frequency 0..1: the strength, shared between the motors from low to high frequency.
    static void PlayEmphasis(float amplitude, float frequency);
    // Devices that cannot play clips play the fallback preset instead.
    static void PlayClip(const HapticClip& clip);
    static void SetClipFallback(HapticPreset preset) { fallback_ = preset; }
    static HapticPreset ClipFallback() { return fallback_; }

    static Rumble RumbleOf(HapticPreset preset);
    static Rumble RumbleOfEmphasis(float amplitude, float frequency);

    // Recorded requests, oldest first.
    static std::vector<Request> Recorded();
    static void ClearRecord() { recordCount_ = 0; }

    // Advances a playing clip; called by HapticsSystem.
    static void Advance(float seconds);

private:
    static void Record(const Request& r);
    static inline HapticPreset fallback_ = HapticPreset::LightImpact;
    static inline std::array<Request, 64> record_{};
    static inline size_t recordCount_ = 0;
    static inline const HapticClip* playing_ = nullptr;
    static inline size_t segment_ = 0;
    static inline float segmentLeft_ = 0.0f;
};

// Plays haptic clips on in the loop (frame time, so replays feel the same).
class HapticsSystem : public WorldSystem {
public:
    void EndFrame(World& world) override;
};

}  // namespace tw
