/*
 * Turns colour text and scene-file JSON into Color values. FieldCodec::Read takes strings through
 * FromHex and arrays number by number; both paths fill a local channel array first, so `out` is
 * written only after the whole value has been read. FromHex reports bad text as nullopt, and Read
 * turns that into a message in the ReadContext.
 */
#include "platform/anim/Color.h"

#include <nlohmann/json.hpp>

#include "platform/reflect/JsonNumbers.h"
#include "platform/reflect/ReadContext.h"

namespace tw {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms use one digit per channel and long forms two, so n / width is 3 or 4. With three
    // channels, alpha keeps the 1.0 set below.
    const size_t width = n <= 4 ? 1 : 2;
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t c = 0; c < n / width; ++c) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            const int d = HexDigit(text[c * width + k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        if (width == 1) value *= 17;  // "#f80" is "#ff8800"
        channel[c] = static_cast<float>(value) / 255.0f;
    }
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

bool FieldCodec<Color, void>::Read(const nlohmann::json& v, Color& out, ReadContext& ctx) {
    constexpr const char* kExpected =
        "expected a colour: [r, g, b], [r, g, b, a] with numbers 0..1, or \"#rrggbb\" / \"#rrggbbaa\"";
    if (v.is_string()) {
        const auto parsed = Color::FromHex(v.get_ref<const std::string&>());
        if (!parsed)
            return ctx.Fail(std::string(kExpected) + ", found \"" + v.get<std::string>() + "\""), false;
        out = *parsed;
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return ctx.Fail(kExpected), false;
    float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        // Numbers are not limited to 0..1 here, so glow values above 1 pass through.
        if (!ReadJsonNumber(v[i], channel[i])) return ctx.Fail(kExpected), false;
    }
    out = Color(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

}  // namespace tw
