/*
 * Turns the command line's words into a device shape, a window size and a pixel density. One
 * constant table backs the first and the last: Parse finds a shape by name, and Of gives ScreenDpi
 * the diagonal of that shape. Nothing here keeps state between calls.
 */
#include "platform/window/WindowSettings.h"

#include <charconv>
#include <cmath>

namespace tw {

namespace {
// Window sizes fit a 1080p desktop; diagonals are those of common devices of each shape.
constexpr DeviceProfile kProfiles[] = {
    {DeviceShape::Tall, "tall", 400, 866, 6.1f},       // 9 : 19.5
    {DeviceShape::Phone, "phone", 450, 800, 5.5f},     // 9 : 16
    {DeviceShape::Tablet, "tablet", 720, 960, 10.2f},  // 3 : 4
};
}  // namespace

// A shape that matches no entry gets the phone's entry, so the reference is valid for every value.
const DeviceProfile& DeviceProfile::Of(DeviceShape shape) {
    for (const auto& p : kProfiles)
        if (p.shape == shape) return p;
    return kProfiles[1];
}

std::optional<DeviceShape> DeviceProfile::Parse(std::string_view name) {
    for (const auto& p : kProfiles)
        if (name == p.name) return p.shape;
    return std::nullopt;
}

// Each side must be a number down to its last character: "640x" and "640x480x2" are both refused.
// The outputs are written only once both sides have passed.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto parse = [](std::string_view part, int& out) {
        auto r = std::from_chars(part.data(), part.data() + part.size(), out);
        return r.ec == std::errc{} && r.ptr == part.data() + part.size() && out >= 16 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!parse(text.substr(0, x), w) || !parse(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// At the default 450 x 800 the diagonal is about 918 pixels, which over the phone's 5.5 inches
// gives about 167.
float ScreenDpi(const WindowSettings& settings, int width, int height, float displayDpi) {
    if (settings.dpi && *settings.dpi > 0.0f) return *settings.dpi;
    if (settings.fullscreen && displayDpi > 0.0f) return displayDpi;
    const float diagonalPixels = std::sqrt(static_cast<float>(width) * static_cast<float>(width) +
                                           static_cast<float>(height) * static_cast<float>(height));
    return diagonalPixels / DeviceProfile::Of(settings.device).diagonalInches;
}

}  // namespace tw
