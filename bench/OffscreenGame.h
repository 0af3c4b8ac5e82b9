#pragma once
// The shipped game booted as the window runs it, for benchmarks of whole frames: the real runtime (input,
// audio on its manual device, physics, animation, UI, scene loading) with a renderer drawing through
// SDL's offscreen video driver, on the fixed frame time.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "persistence/GameStatsData.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "platform/scene/WorldSystem.h"
#include "platform/storage/FileStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Window.h"
#include "support/GameRig.h"
#include "support/TempFolder.h"

namespace tw::bench {

class OffscreenGame {
public:
    // `options` as for GameRig (a content folder); the player is a returning one (the tutorial behind
    // them, so the game opens on the carousel), in fresh folders. The screen is `width` x `height`.
    OffscreenGame(::Options options, int width, int height)
        : rig_(Prepared(std::move(options), folder_, width, height)) {
        if (!rig_.Ok()) return;
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        std::string error;
        window_ = Window::Open(settings, error);
        if (!window_) {
            Log::Error("no offscreen window: " + error);
            return;
        }
        render_ = std::make_unique<RenderSystem>([this](Renderer& r) {
            r.Present(window_->DrawableWidth(), window_->DrawableHeight());
            window_->Present();
        });
        ui_ = std::make_unique<UiRenderer>(render_->GetRenderer());
        render_->GetRenderer().SetSamples(1);  // as on a machine without a GPU
        rig_.World().AddSystem(&drawStart_);
        rig_.World().AddSystem(render_.get());
        rig_.World().AddSystem(&drawEnd_);
    }
    ~OffscreenGame() {
        if (!render_) return;
        rig_.World().RemoveSystem(&drawEnd_);
        rig_.World().RemoveSystem(render_.get());
        rig_.World().RemoveSystem(&drawStart_);
    }
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    bool Ok() const { return rig_.Ok() && render_ != nullptr; }
    test::GameRig& Rig() { return rig_; }
    World& GetWorld() { return rig_.World(); }

    // One frame of the main thread, in milliseconds of wall time. The main thread's own CPU time in it
    // is LastFrameCpuMs(): on a loaded machine the wall time also holds waits for the renderer's threads
    // and for a core.
    double FrameMs() {
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        rig_.World().Frame(0.0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        lastCpuMs_ = ThreadCpuMs() - cpuStart;
        return ms;
    }
    double LastFrameCpuMs() const { return lastCpuMs_; }
    // Of that, the renderer's drawing and presenting (the GL driver's work on the main thread included).
    double LastDrawCpuMs() const { return drawEnd_.at - drawStart_.at; }

private:
    // Reads the main thread's CPU clock where it stands among the systems' draws.
    struct CpuMark : WorldSystem {
        void Render(World&) override { at = ThreadCpuMs(); }
        double at = 0.0;
    };

    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static ::Options Prepared(::Options options, const test::TempFolder& folder, int width, int height) {
        if (options.contentDir.empty()) options.contentDir = std::string(TW_SOURCE_DIR) + "/content";
        options.dataDir = (folder / "data").string();
        options.cloudDir = (folder / "cloud").string();
        // One entry per level scene: those after the core, capture and tutorial scenes.
        std::string error;
        const std::optional<ContentPaths> paths = ContentPaths::At(options.contentDir, error);
        const std::optional<BuildList> builds = paths ? BuildList::Load(*paths, error) : std::nullopt;
        const int levels = builds ? builds->Count() - 3 : 0;
        GameStatsData record = GameStatsData::NewGame(static_cast<size_t>(std::max(levels, 0)), 0);
        record.FirstPlay = false;
        FileStore(options.dataDir).Write("saveFile.json", record.ToJson());
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Screen::Set(width, height, 167.0f);  // before the runtime: the boot classifies the screen
        return options;
    }

    test::TempFolder folder_;
    test::GameRig rig_;
    std::unique_ptr<Window> window_;
    CpuMark drawStart_, drawEnd_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiRenderer> ui_;
    double lastCpuMs_ = 0.0;
};

}  // namespace tw::bench
