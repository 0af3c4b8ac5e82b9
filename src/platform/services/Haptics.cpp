/*
 * Turns presets, emphasis and clips into gamepad rumble and records each request. The state is
 * static, so one clip at most is playing and any new request replaces it. PlayClip starts the
 * first segment; HapticsSystem then calls Advance at each frame's end to start the following ones.
 */
#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Gamepads.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
uint32_t Ms(float seconds) {
    // Negative times count as 0 and the rest round to the nearest millisecond: 0.0256 s gives 26.
    return static_cast<uint32_t>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
}
}  // namespace

Haptics::Rumble Haptics::RumbleOf(HapticPreset preset) {
    // Short ticks for selection, longer and lower for heavier impacts, a sharp light-motor hit for rigid and
    // a soft heavy-motor thud for soft.
    switch (preset) {
        case HapticPreset::Selection:
            return {0.0f, 0.35f, 25};
        case HapticPreset::LightImpact:
            return {0.2f, 0.45f, 40};
        case HapticPreset::MediumImpact:
            return {0.5f, 0.6f, 60};
        case HapticPreset::HeavyImpact:
            return {1.0f, 0.75f, 90};
        case HapticPreset::RigidImpact:
            return {0.25f, 1.0f, 30};
        case HapticPreset::SoftImpact:
            return {0.55f, 0.1f, 80};
    }
    return {0.0f, 0.0f, 0};
}

// Both inputs are clamped first. Amplitude 0.8 at frequency 0.25 gives 0.6 on the low motor and
// 0.2 on the high one.
Haptics::Rumble Haptics::RumbleOfEmphasis(float amplitude, float frequency) {
    const float a = std::clamp(amplitude, 0.0f, 1.0f), f = std::clamp(frequency, 0.0f, 1.0f);
    return {a * (1.0f - f), a * f, 50};
}

void Haptics::Record(const Request& r) {
    // When full, the newer 63 entries move down one place and the oldest is lost, which keeps the
    // record oldest first.
    if (recordCount_ == record_.size()) {
        std::move(record_.begin() + 1, record_.end(), record_.begin());
        --recordCount_;
    }
    record_[recordCount_++] = r;
}

std::vector<Haptics::Request> Haptics::Recorded() {
    return {record_.begin(), record_.begin() + static_cast<long>(recordCount_)};
}

void Haptics::PlayPreset(HapticPreset preset) {
    // Ends a running clip, whose next segment would otherwise cut into this preset.
    playing_ = nullptr;
    const Rumble r = RumbleOf(preset);
    Request q;
    q.kind = Request::Kind::Preset;
    q.preset = preset;
    q.felt = Gamepads::Rumble(r.low, r.high, r.milliseconds);
    Record(q);
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    playing_ = nullptr;
    const Rumble r = RumbleOfEmphasis(amplitude, frequency);
    Request q;
    q.kind = Request::Kind::Emphasis;
    q.amplitude = amplitude;
    q.frequency = frequency;
    // At zero strength no rumble is sent, and the request is recorded as not felt.
    q.felt = r.milliseconds > 0 && (r.low > 0.0f || r.high > 0.0f) &&
             Gamepads::Rumble(r.low, r.high, r.milliseconds);
    Record(q);
}

void Haptics::PlayClip(const HapticClip& clip) {
    Request q;
    q.kind = Request::Kind::Clip;
    // Only the address is kept, here and in playing_, so the clip must outlive its playback.
    q.clip = &clip;
    q.preset = fallback_;
    if (clip.Segments.empty()) {
        // Nothing to play: the fallback, as a device that cannot play it would.
        const Rumble r = RumbleOf(fallback_);
        q.felt = Gamepads::Rumble(r.low, r.high, r.milliseconds);
        playing_ = nullptr;
    } else {
        const HapticClip::Segment& s = clip.Segments.front();
        q.felt = Gamepads::Rumble(s.low, s.high, Ms(s.seconds));
        playing_ = &clip;
        segment_ = 0;
        segmentLeft_ = s.seconds;
    }
    Record(q);
}

void Haptics::Advance(float seconds) {
    if (!playing_) return;
    segmentLeft_ -= seconds;
    while (playing_ && segmentLeft_ <= 0.0f) {
        if (++segment_ >= playing_->Segments.size()) {
            playing_ = nullptr;
            return;
        }
        const HapticClip::Segment& s = playing_->Segments[segment_];
        // The overshoot is carried over: with two 0.1 s segments, Advance(0.15) leaves -0.05, and
        // the second then has 0.05 s left. A long frame can pass through several segments.
        segmentLeft_ += s.seconds;
        Gamepads::Rumble(s.low, s.high, Ms(s.seconds));
    }
}

void HapticsSystem::EndFrame(World& world) {
    Haptics::Advance(world.Time().DeltaTime());
}

}  // namespace tw
