#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "app/ReplayRun.h"
#include "app/WindowedRun.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "trundleworks";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trundleworks: %s\nTry 'trundleworks --help' for more information.\n",
                     parsed.error.c_str());
        return 2;
    }
    if (!parsed.options.replay.empty()) parsed.options.headless = true;  // a replay always runs headless
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText("trundleworks").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("trundleworks %s\n", tw::Application::Version());
        return 0;
    }

    const char* verbose = std::getenv("TW_VERBOSE");
    tw::Log::SetVerbose(options.verbose || (verbose && *verbose && std::string_view(verbose) != "0"));
    // Saved progress and preferences go where the command line says, before anything reads or writes them.
    tw::Storage::Use(tw::StorageLocations::Resolve(options.dataDir, options.cloudDir));
    // A replay is a tool run: the player's log keeps the last game played.
    if (options.replay.empty())
        tw::Log::SetFile(tw::Storage::Current().Locations().StateFolder / "trundleworks.log");

    // Before the other checks: a replay implies --headless, which the player did not write.
    if (!options.replay.empty() && (!options.solo.empty() || !options.screenshot.empty())) {
        std::fputs(
            "trundleworks: --replay plays the scene its file names, headless; leave out --solo and "
            "--screenshot\n",
            stderr);
        return 2;
    }
    if (!options.audioOut.empty() && !options.headless) {
        std::fputs("trundleworks: --audio-out needs --headless (a windowed run plays to the sound card)\n",
                   stderr);
        return 2;
    }
    if (!options.screenshot.empty() && options.headless) {
        std::fputs(
            "trundleworks: --screenshot draws a window; without a display it uses SDL's offscreen driver, "
            "so leave out --headless\n",
            stderr);
        return 2;
    }
    if (!options.replay.empty()) return RunReplay(options);
    std::unique_ptr<GameRuntime> runtime = GameRuntime::Create(options);
    if (!runtime) return 1;
    std::optional<ReplayRecording> recording;
    if (!options.record.empty()) recording.emplace(*runtime);
    int status = 0;
    if (!options.headless) {
        status = RunWindowed(options, *runtime);
    } else if (!runtime->OpenScenes(options)) {
        status = 1;
    } else {
        // Headless: no window, the manual sound device, and a fixed frame time, so a run is reproducible.
        tw::World& world = runtime->World();
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        const long frames = options.frames.value_or(1);
        for (long i = 0; i < frames && !tw::Application::QuitRequested(); ++i) {
            runtime->ScriptedInput(i);
            world.Frame(0.0);
        }
    }
    if (recording && !recording->Finish(options.record) && status == 0) status = 1;
    // Said in the log already; the exit status tells a script that asked for the file.
    if (std::string error; !runtime->Audio().FinishRecording(error)) status = status ? status : 1;
    recording.reset();
    runtime.reset();                 // scenes going away may save too
    tw::Storage::Current().Flush();  // the last save on disk before the process ends
    return status;
}
