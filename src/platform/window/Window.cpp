/*
 * Opens an SDL window with an OpenGL 3.3 core context, follows its size, visibility and focus, and
 * presents its frames. Open works in a fixed order of driver, video subsystem, attributes, window
 * and context, and a failure at any step fills the error text and returns null. PumpEvents then
 * turns SDL events into flags that the caller takes and clears, into updates of Screen and
 * ApplicationFocus, and passes every event on to its listeners. UpdateScreen is the one place that
 * refreshes the drawable size, so code that changes the window must lead to it.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/os/ApplicationFocus.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"

namespace tw {

namespace {
// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Must run before SDL_CreateWindow: the pixel format is chosen with the window, and later changes
// would not reach it.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn in the renderer's own target; what ends in the window (its last pass, or a copy)
    // needs no depth, and alpha would let a compositor show the desktop through the game.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The default window fits the display: a phone-shaped window taller than the desktop is scaled down.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    // When the display can't be measured the size stays as it was.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
    // One factor for both sides keeps the proportions, and the 1.0 keeps a small window from
    // growing. For 450 x 1000 on a usable 1280 x 800 the height decides: 0.92 * 800 / 1000 =
    // 0.736, about 331 x 736.
    const double scale = std::min({1.0, 0.92 * usable.h / h, 0.92 * usable.w / w});
    w = std::max(16, static_cast<int>(w * scale));
    h = std::max(16, static_cast<int>(h * scale));
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error,
                                     bool offscreenFallback) {
    // Setting SDL_VIDEODRIVER skips this check and leaves the choice of driver to SDL.
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
        // SDL would fall back to its offscreen driver by itself: a game running where nobody sees it.
        if (!offscreenFallback) {
            error =
                "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set). Run it on a desktop, "
                "or use --headless to run without a window, --screenshot FILE for a picture, or "
                "SDL_VIDEODRIVER=offscreen to draw without a display";
            return nullptr;
        }
        Log::Warning("No display found: drawing offscreen");
        // SDL reads the hint while starting the video subsystem, so it has to be set before the
        // next call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = Format("cannot start the video system: {0}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    win->settings_ = settings;
    SetContextAttributes();

    const DeviceProfile& profile = DeviceProfile::Of(settings.device);
    int w = settings.width.value_or(profile.windowWidth);
    int h = settings.height.value_or(profile.windowHeight);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A width given in the settings is used as it stands, and the offscreen driver has no desktop
    // to fit.
    if (!settings.width && !(driver && std::string_view(driver) == "offscreen")) FitToDisplay(w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) {
        error = Format("cannot open a window: {0}", SDL_GetError());
        // Without a window the destructor leaves the subsystem alone, so the start made above is
        // undone here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
        error = Format("cannot get an OpenGL 3.3 core context: {0}", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // The version is ten times the major number plus the minor, so 3.3 is 33. It is read from the
    // current context, hence after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        error = Format("OpenGL 3.3 is needed, the driver offers {0}.{1}", epoxy_gl_version() / 10,
                       epoxy_gl_version() % 10);
        return nullptr;
    }
    win->fullscreen_ = settings.fullscreen;
    // The swap interval belongs to the current context, so this can't move above its creation.
    win->SetVsync(settings.vsync);
    win->UpdateScreen();
    return win;
}

// The buffer must hold width * height * 4 bytes, in the order red, green, blue, alpha on any
// machine, with no padding between rows: a width of 64 means 256 bytes a row. Bad arguments are
// ignored, and a failure costs only the icon.
void Window::SetIcon(int width, int height, const unsigned char* rgba) {
    if (!window_ || !rgba || width <= 0 || height <= 0) return;
    // SDL copies the pixels into the window manager's own format; the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Debug(Format("No window icon: {0}", SDL_GetError()));
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

// Undoes Open in reverse order and copes with one that stopped half way: the context goes before
// its window, and the subsystem is released only if a window existed.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::UpdateScreen() {
    // Asks for pixels, not window units: on a high-density display a window 800 units wide may
    // have 1600 pixels to draw.
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    float displayDpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A failed query may leave anything in the variable, so it is put back to 0, the value for an
    // unknown density.
    if (display >= 0 && SDL_GetDisplayDPI(display, &displayDpi, nullptr, nullptr) != 0) displayDpi = 0.0f;
    // settings_ keeps what the window was opened with, so the present fullscreen state is put into
    // a copy.
    WindowSettings now = settings_;
    now.fullscreen = fullscreen_;
    Screen::Set(drawableWidth_, drawableHeight_, ScreenDpi(now, drawableWidth_, drawableHeight_, displayDpi));
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    shown_ = false;
                else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                         e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    shown_ = exposed_ = true;
                // A new size makes the last picture stale, so it also counts as exposed and asks
                // for a redraw.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    UpdateScreen();
                    exposed_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    ApplicationFocus::Report(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    ApplicationFocus::Report(true);
                break;
            case SDL_KEYDOWN:
                // Holding F11 would otherwise flip fullscreen over and over. The break leaves only
                // the switch, so repeats still reach the listeners.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
                if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
                break;
            default:
                break;
        }
        // Raised last, so listeners already see the new screen size and flags.
        events_.Raise(e);
    }
}

// Reading clears the flag, so several exposures between two calls count as one.
bool Window::TakeExposed() {
    const bool r = exposed_;
    exposed_ = false;
    return r;
}

bool Window::TakeScreenshotRequest() {
    const bool r = screenshotRequested_;
    screenshotRequested_ = false;
    return r;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(Format("Cannot switch fullscreen: {0}", SDL_GetError()));
        return;
    }
    // Changed only once SDL has agreed, so the flag keeps matching the window after a failure.
    fullscreen_ = fullscreen;
    UpdateScreen();
}

void Window::SetVsync(bool vsync) {
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return;
    }
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once; drivers
    // without it refuse, and plain sync is tried. If both are refused vsync_ ends up false.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// The screen values are not touched here; they follow when PumpEvents meets the size event.
void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    // Used when the display is unknown or SDL reports a rate of 0, meaning unspecified, so callers
    // can divide by the result.
    return 60;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::GlDescription() const {
    auto str = [](GLenum name) {
        // glGetString gives null on failure, such as without a current context, and a std::string
        // must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return str(GL_RENDERER) + ", OpenGL " + str(GL_VERSION);
}

bool Window::IsSoftwareRenderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = r ? r : "";
    // Matches parts of the driver's name, case included; llvmpipe and softpipe are Mesa's
    // processor-only renderers.
    return name.find("llvmpipe") != std::string_view::npos ||
           name.find("softpipe") != std::string_view::npos || name.find("Software") != std::string_view::npos;
}

void Window::Present() {
    // With vsync on this may block until the display refreshes.
    SDL_GL_SwapWindow(window_);
}

}  // namespace tw
