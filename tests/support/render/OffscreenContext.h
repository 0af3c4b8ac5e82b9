#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace tw::test {

// A real GL 3.3 context without a display (SDL's offscreen driver, Mesa llvmpipe) and a renderer drawing
// into a target the size of tw::Screen. Small sizes keep render tests fast on CI machines.
class OffscreenContext {
public:
    explicit OffscreenContext(int width = 96, int height = 96) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        std::string error;
        window_ = Window::Open(settings, error);
        if (!window_) {
            ADD_FAILURE() << "no offscreen GL context: " << error;
            return;
        }
        renderer_ = std::make_unique<Renderer>();
        Screen::Set(width, height, 160.0f);
    }
    ~OffscreenContext() {
        renderer_.reset();
        window_.reset();
    }
    bool Ok() const { return renderer_ != nullptr; }
    Renderer& GetRenderer() { return *renderer_; }
    Window& GetWindow() { return *window_; }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

// Colour comparison with a tolerance per channel (0..255).
inline ::testing::AssertionResult NearColor(const glm::u8vec4& got, const glm::vec4& want, int tolerance = 6,
                                            bool checkAlpha = true) {
    const int channels = checkAlpha ? 4 : 3;
    for (int i = 0; i < channels; ++i) {
        const int w = static_cast<int>(want[i] * 255.0f + 0.5f);
        if (std::abs(static_cast<int>(got[i]) - w) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
                   << "), want about (" << want.r * 255 << ", " << want.g * 255 << ", " << want.b * 255
                   << ", " << want.a * 255 << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tw::test
