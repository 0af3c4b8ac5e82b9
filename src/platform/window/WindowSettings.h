#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The screen shapes the game is laid out for. A windowed run imitates one of them: the window has the
// device's aspect and, unless --dpi says otherwise, a pixel density that gives the window the device's
// diagonal, so that the screen classification (phone, tall phone, tablet) comes out as on the device.
enum class DeviceShape { Tall, Phone, Tablet };

struct DeviceProfile {
    DeviceShape shape;
    const char* name;  // as on the command line: "tall", "phone", "tablet"
    int windowWidth;   // default window size in screen coordinates
    int windowHeight;
    float diagonalInches;  // the imitated device's diagonal

    static const DeviceProfile& Of(DeviceShape shape);
    static std::optional<DeviceShape> Parse(std::string_view name);
};

// What the command line asks of the window. Plain definition with defaults; Window::Open validates it.
struct WindowSettings {
    DeviceShape device = DeviceShape::Phone;
    std::optional<int> width;  // --size WxH, in screen coordinates
    std::optional<int> height;
    std::optional<float> dpi;  // --dpi N overrides the imitated density
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Trundleworks";
};

// "1080x1920" -> (1080, 1920); sizes from 16 to 16384 pixels.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// The density tw::Screen reports for a drawable of `width` x `height` pixels: the --dpi value if given,
// else the one that gives the device's diagonal. `displayDpi` is the monitor's density (0 if unknown),
// used in fullscreen, where the window is the whole real screen.
float ScreenDpi(const WindowSettings& settings, int width, int height, float displayDpi);

}  // namespace tw
