#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/Color.h"

namespace tw {

class ReadContext;

struct GradientColorKey {
    Color color;  // its alpha is ignored: alpha comes from the alpha keys
    float time = 0.0f;
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

// Blend: linear between neighbouring keys. Fixed: each key's value holds from the key before it up to
// the key itself (so a band ends at its key), and the last key's value after it.
enum class GradientMode : uint8_t { Blend, Fixed };

// A colour gradient over 0..1 as a game engine's gradient: colour keys and alpha keys, evaluated
// independently, each at most 8 and kept sorted by time (times limited to 0..1); outside the keys the
// first and last values hold. Without colour keys it is white, without alpha keys opaque. Holds its keys
// inline: copying and evaluating allocate nothing.
class Gradient {
public:
    static constexpr size_t kMaxKeys = 8;

    // White and opaque throughout.
    Gradient();
    Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Keys beyond the 8th of either kind are dropped with a warning in the log.
    void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
    std::span<const GradientColorKey> ColorKeys() const { return {colorKeys_.data(), colorCount_}; }
    std::span<const GradientAlphaKey> AlphaKeys() const { return {alphaKeys_.data(), alphaCount_}; }
    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    // The colour at `time` (limited to 0..1), alpha from the alpha keys.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const;

private:
    std::array<GradientColorKey, kMaxKeys> colorKeys_{};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{};
    size_t colorCount_ = 0;
    size_t alphaCount_ = 0;
    GradientMode mode_ = GradientMode::Blend;
};

template <class T, class Enable>
struct FieldCodec;

// In scene files: {"colorKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...], "mode":
// "blend" | "fixed"}, each part optional; a colour is "#rrggbb" or [r, g, b].
template <>
struct FieldCodec<Gradient, void> {
    static constexpr const char* Name = "gradient";
    static bool Read(const nlohmann::json& v, Gradient& out, ReadContext& ctx);
};

}  // namespace tw
