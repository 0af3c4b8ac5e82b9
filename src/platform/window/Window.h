#pragma once
#include <memory>
#include <string>

#include "platform/event/Event.h"
#include "platform/window/WindowSettings.h"

union SDL_Event;
struct SDL_Window;

namespace tw {

// The game's one window with an OpenGL 3.3 core context (SDL2). It keeps tw::Screen current (drawable
// size in pixels and density) through resizes, fullscreen switches and high-DPI displays. Keys of the
// window itself: F11 switches fullscreen, F12 asks for a screenshot. Under SDL_VIDEODRIVER=offscreen it
// gives a real context (Mesa through EGL) without a display, which is how tests and --screenshot runs on
// machines without one draw. Main thread only; one window at a time.
class Window {
public:
    // Opens the window and makes its context current. Null (and `error` set) when no window or no GL 3.3
    // context can be had. With `offscreenFallback`, a machine without a display gets an offscreen window
    // instead of an error (for --screenshot runs).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error,
                                        bool offscreenFallback = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the OS event queue. Handles resizes, the close button, F11 and F12, then hands every event
    // to Events() (the input room subscribes there). Call once per frame, before the world's frame.
    void PumpEvents();
    Event<const SDL_Event&>& Events() { return events_; }

    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // True once after F12 was pressed.
    bool TakeScreenshotRequest();
    // False while the window is hidden or minimised: nothing drawn would be seen.
    bool Shown() const { return shown_; }
    // True once after the window's picture may have been lost (uncovered, restored, resized): draw again.
    bool TakeExposed();

    // The icon the desktop shows for the window (task bar, switcher): `rgba` is width x height pixels,
    // 4 bytes each, rows top down; copied, so it may be freed afterwards.
    void SetIcon(int width, int height, const unsigned char* rgba);

    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    // Swap synchronised with the display (adaptive when the driver offers it).
    bool Vsync() const { return vsync_; }
    void SetVsync(bool vsync);
    // The display's refresh rate in hertz (60 when unknown).
    int RefreshRate() const;

    // Resizes the window (screen coordinates); tw::Screen follows at the next PumpEvents.
    void SetSize(int width, int height);

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    // "x11", "wayland", "offscreen", ...
    std::string VideoDriver() const;
    // GL_RENDERER and GL_VERSION, for the log.
    std::string GlDescription() const;
    // Whether the GL is drawn by the CPU (Mesa llvmpipe, softpipe): every pixel then costs CPU time.
    bool IsSoftwareRenderer() const;

    // Shows the frame drawn into the default framebuffer.
    void Present();

private:
    Window() = default;
    void UpdateScreen();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowSettings settings_;
    Event<const SDL_Event&> events_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool quitRequested_ = false;
    bool screenshotRequested_ = false;
    bool shown_ = true;
    bool exposed_ = false;
};

}  // namespace tw
