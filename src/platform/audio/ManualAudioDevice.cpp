/*
 * Turns elapsed game time into mixer output: Start binds the mixer and sizes the buffer, then each
 * Advance renders the samples that have come due.
 */
#include "platform/audio/ManualAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace tw {

bool ManualAudioDevice::Start(AudioMixer& mixer) {
    mixer_ = &mixer;
    buffer_.assign(2 * static_cast<size_t>(frames_), 0.0f);
    return true;
}

void ManualAudioDevice::Advance(double seconds) {
    if (!mixer_ || seconds <= 0.0) return;
    time_ += seconds;
    // Whole samples of the total time so far, so that rounding never drifts.
    const uint64_t target = static_cast<uint64_t>(std::floor(time_ * rate_ + 1e-6));
    // At 48000 Hz with 512-frame buffers, a first step of 0.02 s owes 960 samples: one pass of
    // 512, then one of 448.
    while (mixed_ < target) {
        const int n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames_), target - mixed_));
        mixer_->Render(buffer_.data(), n);
        if (sink_) sink_(buffer_.data(), n);
        mixed_ += static_cast<uint64_t>(n);
    }
}

}  // namespace tw
