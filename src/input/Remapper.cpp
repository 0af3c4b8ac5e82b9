/*
 * Clamped linear mappings, where a reversed output range simply runs downwards: Remap(0, 10, 5, 1,
 * 2.5) has t = 0.25 and returns 4.
 */
#include "input/Remapper.h"

#include <algorithm>

float Remapper::Remap(float iMin, float iMax, float oMin, float oMax, float value) {
    const float t = iMin == iMax ? 0.0f : std::clamp((value - iMin) / (iMax - iMin), 0.0f, 1.0f);
    return oMin + (oMax - oMin) * t;
}

float Remapper::ZeroOneToNegOneOne(float input, int min, int max) {
    const float lo = static_cast<float>(min), hi = static_cast<float>(max);
    return lo + (hi - lo) * std::clamp(input, 0.0f, 1.0f);
}
