#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

// A topology-preserving state-variable filter (Zavalishin): stable under fast cutoff changes, so the
// mixer can move the cutoff every 64 frames without clicks. Low-, high- and band-pass from one state.
struct SvfFilter {
    float ic1 = 0.0f, ic2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;

    void SetCutoff(float hz, float q, float sampleRate) {
        hz = std::clamp(hz, 10.0f, sampleRate * 0.45f);
        const float g = std::tan(std::numbers::pi_v<float> * hz / sampleRate);
        k = 1.0f / std::max(q, 0.05f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns {low, band, high}.
    struct Out {
        float low, band, high;
    };
    Out Process(float v0) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, v1, v0 - k * v1 - v2};
    }
    void Reset() { ic1 = ic2 = 0.0f; }
};

}  // namespace tw
