#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "platform/input/Input.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace tw::test {

// The options of a run on the repository's content with the player's files in fresh folders, and no game
// started: for code that makes its own runtime (a replay, a command). A GameRig would run a second game
// in the same process, whose whole-screen finger would take the presses meant for the first.
class PlayerFolders {
public:
    PlayerFolders() {
        options_.headless = true;
        options_.contentDir = std::string(TW_SOURCE_DIR) + "/content";
        options_.dataDir = (folder_ / "data").string();
        options_.cloudDir = (folder_ / "cloud").string();
    }
    const Options& Settings() const { return options_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    Options options_;
};

// The real game runtime, made as `trundleworks --headless` makes it, on the repository's content (unless
// the options name a content folder), with the player's files in fresh folders (unless the options name
// them). For tests and
// benchmarks that run shipped scenes: `options.solo` opens one level, else the core scene is booted.
class GameRig {
public:
    explicit GameRig(Options options = {}, float frameTime = 1.0f / 60.0f) : options_(std::move(options)) {
        options_.headless = true;
        if (options_.contentDir.empty()) options_.contentDir = std::string(TW_SOURCE_DIR) + "/content";
        // A player's folders may be given, to launch on them again; else they are fresh.
        if (options_.dataDir.empty()) options_.dataDir = (folder_ / "data").string();
        if (options_.cloudDir.empty()) options_.cloudDir = (folder_ / "cloud").string();
        tw::Storage::Use(tw::StorageLocations::Resolve(options_.dataDir, options_.cloudDir));
        tw::Input::Reset();
        runtime_ = GameRuntime::Create(options_);
        if (!runtime_) return;
        runtime_->World().Time().SetFixedFrameTime(frameTime);
        opened_ = runtime_->OpenScenes(options_);
    }
    ~GameRig() {
        runtime_.reset();
        tw::Input::Reset();
        tw::Layers::ResetToBuiltIn();
    }
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    // The runtime exists and its scenes are open.
    bool Ok() const { return runtime_ && opened_; }
    GameRuntime& Runtime() { return *runtime_; }
    tw::World& World() { return runtime_->World(); }
    const Options& Settings() const { return options_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path DataFolder() const { return options_.dataDir; }

    // Frames as the headless game runs them (the logo's animation events drive the boot).
    void Frames(long n) {
        for (long i = 0; i < n; ++i)
            runtime_->World().Frame(0.0);
    }

private:
    TempFolder folder_;
    Options options_;
    std::unique_ptr<GameRuntime> runtime_;
    bool opened_ = false;
};

}  // namespace tw::test
