#pragma once
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace tw {

class ReadContext;

// A colour as the renderer and the UI take it: float red, green, blue and alpha, nominally 0..1 (values
// above 1 are allowed for glow). Default-constructed it is transparent black.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (either case); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);

    static const Color White;
    static const Color Black;
    static const Color Clear;
    static const Color Red;
    static const Color Green;
    static const Color Blue;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static constexpr Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color operator*(float k, const Color& c) {
    return c * k;
}

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};

template <class T, class Enable>
struct FieldCodec;

// In scene files: [r, g, b] (opaque), [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color, void> {
    static constexpr const char* Name = "colour";
    static bool Read(const nlohmann::json& v, Color& out, ReadContext& ctx);
};

}  // namespace tw
