#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

// The small numeric helpers every animated value goes through. Templates work for floats, glm vectors and
// tw::Color alike.
namespace tw::Mathf {

// Smallest positive float; Approximately treats differences below a few of these as none.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// `value` limited to min..max; defined even when min > max (unlike std::clamp); a NaN stays NaN.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// `value` limited to 0..1.
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// a + (b − a) · t, t not limited (so eases that overshoot carry through).
template <class T>
constexpr T LerpUnclamped(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

// a + (b − a) · t with t limited to 0..1.
template <class T>
constexpr T Lerp(const T& a, const T& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where `value` lies between a and b, as 0..1 (limited); 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Equal up to float rounding: a relative difference below one part in a million.
inline bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

// `current` moved towards `target` by at most `maxDelta` (never past it; a negative step moves away).
constexpr float MoveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if ((d < 0 ? -d : d) <= maxDelta) return target;
    return current + (d < 0 ? -maxDelta : maxDelta);
}

// `t` wrapped into 0..length, for looping values; 0 when length is not positive.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

}  // namespace tw::Mathf
