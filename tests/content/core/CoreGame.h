#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/CoreFunctionCaller.h"
#include "core/DeviceSwitcher.h"
#include "core/GameCore.h"
#include "core/LoadingScreen.h"
#include "core/StateController.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "persistence/LessonList.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "support/GameRig.h"
#include "support/TempFolder.h"
#include "ui/Blinker.h"

// The shipped game booted in the test process, driven frame by frame, for the content tests of the core
// scene.
namespace tw::test::core_game {

using tw::test::TempFolder;

inline constexpr glm::vec2 kCentre{225.0f, 400.0f};  // the middle of the default 450 x 800 phone window

// The shipped game as `trundleworks --headless` runs it (the test harness's rig), on the fixed frame time,
// on a screen of the given size, with the player's files in the given folders.
inline Options PlayerFiles(const std::filesystem::path& data, const std::filesystem::path& cloud,
                           glm::ivec2 screen, const std::filesystem::path& content) {
    tw::Screen::Set(screen.x, screen.y, 167.0f);  // before the runtime: the boot classifies the screen
    Options options;
    options.contentDir = content.string();  // empty: the shipped content
    options.dataDir = data.string();
    options.cloudDir = cloud.string();
    return options;
}

class Game {
public:
    // `loadFrames`: every scene load takes at least that many frames, as on a slow disk.
    Game(const std::filesystem::path& data, const std::filesystem::path& cloud,
         glm::ivec2 screen = {450, 800}, const std::filesystem::path& content = {}, int loadFrames = 0)
        : rig(PlayerFiles(data, cloud, screen, content)) {
        if (!rig.Ok()) {
            ADD_FAILURE() << "the game did not start";
            return;
        }
        rig.Runtime().Loading().HoldLoadsFor(loadFrames);
        hub = rig.World().FindObjectOfType<GameCore>(true);
        driver = rig.World().FindObjectOfType<CoreFunctionCaller>(true);
        loadingScreen = rig.World().FindObjectOfType<LoadingScreen>(true);
    }
    ~Game() { GameStats::BuildLevelCount = 0; }

    void Frame() {
        rig.Frames(1);
        ++frames;
    }
    // Plays frames until `done` holds; false when it did not within `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Pointer(tw::InputEvent::Kind kind, glm::vec2 at) {
        tw::InputEvent e;
        e.kind = kind;
        e.source = tw::PointerSource::Mouse;
        e.position = at;
        tw::Input::Enqueue(e);
        Frame();
    }
    void Key(tw::InputEvent::Kind kind, tw::Key key) {
        tw::InputEvent e;
        e.kind = kind;
        e.key = key;
        tw::Input::Enqueue(e);
        Frame();
    }

    const std::string& State() const { return hub->StateController->CurrentState; }
    bool InLevels() const { return State() == hub->StateController->LevelsState; }
    ::Scroller& Carousel() const { return *hub->Scroller; }
    SceneCore* Loaded(int level) const {
        const auto& cores = hub->SceneCoreFinder->PresentSceneCores;
        return level >= 0 && static_cast<size_t>(level) < cores.size()
                   ? cores[static_cast<size_t>(level)].Get()
                   : nullptr;
    }
    int32_t BestLap(int level) const {
        const auto& record = hub->GameStats->GameStatsData;
        return record && static_cast<size_t>(level) < record->LevelLaps.size()
                   ? record->LevelLaps[static_cast<size_t>(level)]
                   : -1;
    }
    // Nothing of the boot screens left to take a touch.
    bool BootScreensGone() const {
        if (!loadingScreen) return true;
        for (const tw::Image* image : loadingScreen->GetNode()->GetComponentsInChildren<tw::Image>())
            if (image->RaycastTarget) return false;
        return true;
    }
    // The eyelids of a scene change open and still: what the player waits for before touching the screen.
    bool EyesOpen() {
        const Blinker* lids = rig.World().FindObjectOfType<Blinker>(true);
        return !lids || (!lids->MidLerp && lids->ReadAlpha() == 0.0f);
    }
    // The boot over (the logo gone, the main loop on), on the row, settled on a loaded level, the glide
    // over, the eyelids open: a state, whatever the number of frames the loads took to reach it.
    bool ReadyOnCarousel() {
        return driver && driver->Initialised() && BootScreensGone() && InLevels() && Carousel().IsSettled() &&
               Loaded(Carousel().TargetGroove()) && !hub->CamFocuser->IsShifting() && EyesOpen();
    }

    tw::test::GameRig rig;
    GameCore* hub = nullptr;
    CoreFunctionCaller* driver = nullptr;
    LoadingScreen* loadingScreen = nullptr;
    long frames = 0;
};

// The shipped content with every level scene replaced by the small machine of tests/data/results, whose
// dispenser sends the ball into the goal without help: the road through the core scene stays the same
// whatever the level authors build (hub n at n metres on x, where the anchors stand).
inline std::filesystem::path PlaceholderLevels(const TempFolder& temp) {
    const std::filesystem::path content = temp / "content";
    std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::string level =
        TempFolder::ReadFile(std::filesystem::path(TW_SOURCE_DIR) / "tests/data/results/level.json");
    const std::string top = R"("id": "level",)";
    const size_t at = level.find(top);
    EXPECT_NE(at, std::string::npos);
    for (int n = 0; n < 3; ++n) {
        std::string scene = level;
        scene.insert(at + top.size(), " \"position\": [" + std::to_string(n) + ", 0, 0],");
        std::ofstream(content / "scenes" / ("level" + std::to_string(n + 1) + ".json"), std::ios::trunc)
            << scene;
    }
    return content;
}

// A returning player (the tutorial behind them) on the first level.
inline void WriteReturningPlayer(const std::filesystem::path& data) {
    GameStatsData record = GameStatsData::NewGame(3, 0);
    record.FirstPlay = false;
    ASSERT_TRUE(tw::FileStore(data).Write("saveFile.json", record.ToJson()));
}

}  // namespace tw::test::core_game
