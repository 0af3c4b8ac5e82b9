#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"
#include "platform/services/Haptics.h"
#include "platform/services/OnlineServices.h"
#include "platform/services/PrivacyService.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/UiSystem.h"

// One world with every engine system a run needs, built from the command line, in the order the loop
// wants them (input first). Headless and windowed runs share it; the window adds its own systems.
class GameRuntime {
public:
    // Returns null after printing why (no content folder, say).
    static std::unique_ptr<GameRuntime> Create(const Options& options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    tw::World& World() { return *world_; }
    tw::AudioSystem& Audio() { return *audio_; }
    tw::SceneLoading& Loading() { return *loading_; }
    const tw::ContentPaths& Content() const { return *paths_; }

    // Starts building the scene OpenScenes will open, on a worker, so that the window opens meanwhile.
    void PrebuildScenes(const Options& options);
    // Loads the core scene (build index 0), or the --solo scene; false after logging why.
    bool OpenScenes(const Options& options);
    // Queues the --tap and --hold presses due before frame `frame` (counted from 0) is played.
    void ScriptedInput(long frame);

private:
    GameRuntime() = default;
    void AddSoloCamera();

    std::optional<tw::ContentPaths> paths_;
    std::unique_ptr<tw::AudioSystem> audio_;  // outlives the world: scenes stop their sounds on the way out
    std::unique_ptr<tw::World> world_;
    std::unique_ptr<tw::GameServices> services_;
    std::unique_ptr<tw::LocalOnlineServices> onlineServices_;
    std::unique_ptr<tw::StoreReview> storeReview_;
    std::unique_ptr<tw::PrivacyService> privacy_;
    tw::InputSystem input_;
    std::unique_ptr<tw::PhysicsWorld> physics_;
    tw::AnimationSystem animation_;
    tw::HapticsSystem haptics_;
    std::unique_ptr<tw::UiSystem> ui_;  // after animation: canvases are laid out once clips have moved them
    std::unique_ptr<tw::SceneLoading> loading_;
    std::vector<Options::Tap> taps_;
};
