/*
 * Boots the game's start-up chain against real scene files and checks which scenes load, which
 * state is entered and which level becomes active. The fixture writes small scene files to a
 * temporary folder, opens a loader over them, then builds the core scene in code with the boot
 * objects wired together. A test sets the most recent level, completes the boot load with or
 * without a record, and runs frames until the scenes are in. Scenes are told apart by build index,
 * which follows the order of the build list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreRig.h"
#include "core/SceneDirector.h"
#include "core/Startup.h"
#include "level/SceneCore.h"
#include "level/SceneLoader.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/SceneLoading.h"
#include "support/TempFolder.h"

using namespace tw::test::lifecycle;

namespace {

// With three scenes ahead of the levels, level i has build index i + 3, so level 4 is scene 7.
constexpr int LevelCount = 8;

// The real scene loader over a build of the core, capture and tutorial scenes and eight levels, each level
// scene holding its hub; the core scene with the boot objects wired as in the game.
class Boot : public ::testing::Test {
protected:
    Boot() {
        // A fixed step makes each frame advance game time equally, however long the test machine
        // takes.
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        GameStats::BuildLevelCount = LevelCount;
        std::vector<std::string> scenes = {"scenes/core.json", "scenes/capture.json", "scenes/tutorial.json"};
        for (int i = 0; i < LevelCount; ++i)
            scenes.push_back("scenes/level" + std::to_string(i) + ".json");
        // TUTORIAL is a placeholder replaced for each scene below. The refs point at ids in the
        // same file, so every copy is complete by itself.
        const std::string hub = R"({ "nodes": [{ "id": "level", "components": [
            { "type": "SceneCore", "IsTutorial": TUTORIAL, "SceneObjectsRoot": { "ref": "level" },
              "Power": { "ref": "power" } }, { "type": "Power", "id": "power" } ] }] })";
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string text = hub;
            // The search is case-sensitive, so it skips the key IsTutorial and finds the
            // placeholder, whose length is 8. Only index 2 gets true.
            text.replace(text.find("TUTORIAL"), 8, i == 2 ? "true" : "false");
            // Indices 0 and 1 need no level hub, so their files hold an empty node list; the core
            // scene under test is built in code below.
            tw::test::TempFolder::WriteFile(folder.Path() / "content" / scenes[i],
                                            i < 2 ? R"({ "nodes": [] })" : text);
        }
        std::string error;
        auto paths = tw::ContentPaths::At(folder.Path() / "content", error);
        EXPECT_TRUE(paths) << error;
        loading.emplace(world, *paths, tw::BuildList(scenes));

        core.emplace(world, [this](SceneBuilder& b, tw::Node& root) {
            stats = root.AddComponent<GameStats>();
            sceneLoader = root.AddComponent<SceneLoader>();
            scroller = root.AddComponent<Scroller>();
            focus = root.AddComponent<FocusOnLevel>();
            startup = root.AddComponent<Startup>();
            director = root.AddComponent<SceneDirector>();
            b.Wire(startup->SceneDirector, director);
            b.Wire(scroller->Startup, startup);
            b.Wire(director->Startup, startup);
            b.Wire(director->Scroller, scroller);
            b.Wire(director->CamFocuser, focus);
            Rewire(b, root);
        });
    }
    // The rig's own objects, found on the core node before the scene is attached.
    void Rewire(SceneBuilder& b, tw::Node& root) {
        // The optional is still being filled while this runs, so core->hub and its siblings cannot
        // be used yet. The components are looked up on the root node instead.
        auto* hub = root.GetComponent<GameCore>();
        auto* loader = root.GetComponent<LevelLoader>();
        auto* finder = root.GetComponent<SceneCoreFinder>();
        auto* states = root.GetComponent<StateController>();
        // Without all four rig components nothing is wired, which avoids dereferencing a null
        // pointer.
        if (!hub || !loader || !finder || !states) return;
        b.Wire(hub->GameStats, stats);
        b.Wire(loader->SceneLoader, sceneLoader);
        b.Wire(finder->Scroller, scroller);
        b.Wire(director->SceneCoreFinder, finder);
        b.Wire(director->StateController, states);
        b.Wire(director->LevelLoader, loader);
    }
    ~Boot() override { GameStats::BuildLevelCount = 0; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Waiting before each frame keeps the result independent of how fast scene building
            // goes, so a fixed number of frames is enough.
            loading->WaitUntilBuilt();
            world.Frame(0);
        }
    }
    std::vector<int> LoadedScenes() const {
        std::vector<int> out;
        // Leaves out the core and capture scenes, so the result lists just the tutorial (2) and
        // levels (3 to 10), in the world's order.
        for (const auto& s : world.Scenes())
            if (s->BuildIndex >= 2) out.push_back(s->BuildIndex);
        return out;
    }

    // Members are destroyed in reverse order: the rig and the loader go before the world they
    // refer to, and the folder goes last.
    tw::test::TempFolder folder;
    tw::World world;
    std::optional<tw::SceneLoading> loading;
    std::optional<CoreRig> core;
    GameStats* stats = nullptr;
    SceneLoader* sceneLoader = nullptr;
    Scroller* scroller = nullptr;
    FocusOnLevel* focus = nullptr;
    Startup* startup = nullptr;
    SceneDirector* director = nullptr;
};

TEST_F(Boot, TheFirstLaunchBootsTheTutorial) {
    // A stored level other than 0 shows that a first play ignores it when choosing the starting
    // level.
    BrassOwl::SaveLoad::SaveLoadManager::SetMostRecentLevel(5);
    core->Boot();  // no saved progress: a new game, first play
    EXPECT_EQ(startup->StartingLevel, 0);
    EXPECT_EQ(core->states->CurrentState, core->states->TutorialState) << "before the tutorial is in";
    EXPECT_TRUE(core->finder->TutorialSceneCore.Get() == nullptr);
    Frames(6);
    EXPECT_EQ(LoadedScenes(), std::vector<int>{2});
    const SceneCore* tutorial = core->finder->TutorialSceneCore.Get();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->IsActive) << "activated once the loader was idle";
    EXPECT_EQ(core->hub->ActiveSceneCore(), tutorial);
}

TEST_F(Boot, ALaterLaunchBootsTheCarouselAtTheMostRecentLevel) {
    BrassOwl::SaveLoad::SaveLoadManager::SetMostRecentLevel(4);
    // The record goes straight to OnBootLoaded, because the rig's Boot would pass null and start a
    // new game.
    auto record = std::make_shared<GameStatsData>();
    record->FirstPlay = false;
    core->driver->OnBootLoaded(record);
    EXPECT_EQ(startup->StartingLevel, 4);
    EXPECT_EQ(scroller->TargetGroove(), 4) << "the carousel starts there";
    EXPECT_EQ(core->states->CurrentState, core->states->LevelsState);
    Frames(6);
    // The starting level 4 is scene 7; its neighbours 3 and 5 are scenes 6 and 8.
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{6, 7, 8}));
    // Slots can be empty, so only those holding a level are checked.
    for (const auto& slot : core->finder->PresentSceneCores)
        if (const SceneCore* level = slot.Get()) {
            EXPECT_FALSE(level->IsActive) << "no level plays until the player focuses one";
        }
}

TEST_F(Boot, TheGlidePastTheActivationPointActivatesTheFocusedLevelAndTheGlideOutDeactivatesIt) {
    BrassOwl::SaveLoad::SaveLoadManager::SetMostRecentLevel(1);
    auto record = std::make_shared<GameStatsData>();
    record->FirstPlay = false;
    core->driver->OnBootLoaded(record);
    core->driver->PlayedLogoAnim();
    Frames(6);
    SceneCore* level = core->finder->PresentSceneCores[1].Get();
    ASSERT_NE(level, nullptr);
    scroller->Focus();
    ASSERT_TRUE(scroller->Focused);
    // Raised by hand to stand for the end of the glide, so the test needs no frames for the camera
    // movement. The same event ends the glide out below, where the Unfocus before it makes the
    // outcome the opposite.
    focus->DoneShifting.Raise();
    EXPECT_TRUE(level->IsActive);
    scroller->Unfocus();
    EXPECT_TRUE(level->IsActive) << "asked to wind down; the glide out ends it";
    focus->DoneShifting.Raise();
    EXPECT_FALSE(level->IsActive);
}

}  // namespace
