#include "app/WindowedRun.h"

#include "app/GameRuntime.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/input/SdlInput.h"
#include "platform/os/Application.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/storage/StorageLocations.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/FramePacer.h"
#include "platform/window/Window.h"
#include "ui/ToggleAA.h"

namespace {
// While the picture stands still (nothing drawn for kStillFrames frames) or the window is hidden, the loop
// runs at kIdleRate frames a second: the world goes on, input wakes the loop at once, and a change is
// drawn at the next frame, after which the loop returns to the full rate.
constexpr int kStillFrames = 30;
constexpr double kIdleRate = 20.0;

// The desktop's files carry the installed icon; this one is for the window itself (the task bar, the
// switcher), also when the game runs from a build tree.
void SetWindowIcon(tw::Window& window, const tw::ContentPaths& content) {
    std::string why;
    const auto file = content.Resolve("icons/trundleworks.png", why);
    std::unique_ptr<tw::Texture> icon = file ? tw::Texture::LoadFile(*file, why) : nullptr;
    if (!icon) {
        tw::Log::Warning("No window icon: " + why);
        return;
    }
    window.SetIcon(icon->Width(), icon->Height(), icon->Pixels());
}

}  // namespace

int RunWindowed(const Options& options, GameRuntime& runtime) {
    tw::World& world = runtime.World();
    tw::WindowSettings settings;
    settings.device = tw::DeviceProfile::Parse(options.device).value_or(tw::DeviceShape::Phone);
    settings.width = options.width;
    settings.height = options.height;
    settings.dpi = options.dpi;
    settings.fullscreen = options.fullscreen;
    const bool screenshotRun = !options.screenshot.empty();
    runtime.PrebuildScenes(options);  // beside the GL driver's start, most of the window's cost
    std::string error;
    std::unique_ptr<tw::Window> window = tw::Window::Open(settings, error, screenshotRun);
    if (!window) {
        std::fprintf(stderr, "trundleworks: %s\n", error.c_str());
        return 1;
    }
    SetWindowIcon(*window, runtime.Content());
    tw::Log::Debug(tw::Format("Window {0}x{1} pixels at {2} dpi ({3}, {4})", tw::Screen::Width(),
                              tw::Screen::Height(), tw::Screen::Dpi(), window->VideoDriver(),
                              window->GlDescription()));

    // Mouse, touch, keys and pads feed the input room (the runtime applies them first in each frame); the
    // runtime's UI takes the presses that land on it.
    tw::SdlInput sdlInput(*window);
    // The sound card opens beside the scenes and the first frames; SDL's subsystems (input, window) stop
    // only after it has.
    runtime.Audio().OpenDeviceInBackground();
    struct CardOpened {
        tw::AudioSystem& audio;
        ~CardOpened() { audio.WaitUntilReady(); }
    } cardOpened{runtime.Audio()};

    // A software renderer draws shadows and bloom on the CPU: low quality there until the player asks.
    ToggleAA::HighQualityAffordable = !window->IsSoftwareRenderer();
    if (!runtime.OpenScenes(options)) return 1;

    // After physics: the renderer records the fixed-step poses it interpolates between.
    tw::RenderSystem render([&window](tw::Renderer& r) {
        r.Present(window->DrawableWidth(), window->DrawableHeight());
        window->Present();
    });
    tw::UiRenderer uiRenderer(render.GetRenderer());
    render.GetRenderer().SetSamples(options.msaa.value_or(window->IsSoftwareRenderer() ? 1 : 4));
    world.AddSystem(&render);
    // A screenshot run is a reproducible picture, a recorded run a reproducible replay: every frame lasts
    // the same (a recording is paced to 60 frames a second, so it plays at the speed it replays at).
    const bool recording = !options.record.empty();
    if (screenshotRun || recording) world.Time().SetFixedFrameTime(1.0f / 60.0f);
    const std::filesystem::path shotFolder =
        tw::StorageLocations::Resolve(options.dataDir, options.cloudDir).DataFolder / "screenshots";

    // Screenshot and recording runs draw every frame they step; a player's window draws what changed.
    // A hidden window draws nothing and idles.
    render.SetSkipUnchanged(!screenshotRun && !recording);
    tw::FramePacer pacer;
    const long frames = options.frames.value_or(screenshotRun ? 1 : -1);
    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        window->PumpEvents();
        if (window->QuitRequested() || tw::Application::QuitRequested()) break;
        if (window->TakeScreenshotRequest())
            render.RequestScreenshot(tw::Screenshot::DatedPath(shotFolder, std::time(nullptr)));
        if (screenshotRun && frame == frames - 1) render.RequestScreenshot(options.screenshot);
        render.SetHidden(!window->Shown() && !screenshotRun);
        if (window->TakeExposed()) render.Invalidate();
        // Vsync paces the loop unless the game asks for fewer frames than the display shows. The pacer
        // sleeps to the target as well: a driver may accept vsync and still not wait (a virtual display),
        // and the target stays the cap.
        const int target = recording ? 60 : world.Time().TargetFrameRate();
        const bool pace = target > 0 && target < window->RefreshRate() - 1;
        if (window->Vsync() == pace) window->SetVsync(!pace);
        const bool idle = !recording && !screenshotRun && render.UndrawnFrames() >= kStillFrames;
        const double period = idle ? 1.0 / kIdleRate : target > 0 ? 1.0 / target : 0.0;
        runtime.ScriptedInput(frame);
        world.Frame(pacer.NextFrame(period, idle));
    }
    world.RemoveSystem(&render);
    // The picture asked for is the run's output: not written (logged why) means the run failed.
    return screenshotRun && !render.LastScreenshotSaved() ? 1 : 0;
}
