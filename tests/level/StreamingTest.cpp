/*
 * Checks which level scenes are in memory while the player browses, enters a level or takes the
 * tutorial, and that the loader's own books agree with the world. The fixture writes a content
 * folder, puts the scene loader over it and runs a core scene with scroller, focus, selector and
 * loader wired together. Tests raise scroll or focus events or call the loaders directly, then let
 * pending work settle before comparing sets of levels. Two tests at the end do without the content
 * folder and check the targeting of level hubs and the level anchors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CoreRig.h"
#include "level/LevelAnchorManager.h"
#include "level/LevelRig.h"
#include "level/LevelSelector.h"
#include "level/SceneLoader.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/SceneLoading.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/scene/Node.h"
#include "support/TempFolder.h"

using namespace tw::test::lifecycle;

namespace {

// The three scenes listed before the levels shift the numbering: level n has build index n + 3, so
// these levels cover 3 to 22.
constexpr int LevelCount = 20;

// A content folder whose build lists the core, capture and tutorial scenes and 20 plain level scenes,
// the real scene loader over it, and the core scene with the streaming objects wired as in the game.
class Streaming : public ::testing::Test {
protected:
    explicit Streaming(bool tablet = false) {
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        // The screen size is set here and the DPI further down, both before the core scene runs,
        // because the number of neighbours to keep depends on the device the hub detects.
        if (tablet) tw::Screen::Set(2048, 2732, 1.0f);
        std::vector<std::string> scenes = {"scenes/core.json", "scenes/capture.json", "scenes/tutorial.json"};
        for (int i = 0; i < LevelCount; ++i)
            scenes.push_back("scenes/level" + std::to_string(i) + ".json");
        // Each scene is a single bare node without a hub, so nothing registers or activates and
        // loading is tested by itself.
        for (const std::string& s : scenes)
            tw::test::TempFolder::WriteFile(folder.Path() / "content" / s, R"({ "nodes": [{ "id": "n" }] })");
        std::string error;
        auto paths = tw::ContentPaths::At(folder.Path() / "content", error);
        EXPECT_TRUE(paths) << error;
        // A scene's position in this list is its build index, which is why the three special
        // scenes have to stay in front.
        loading.emplace(world, *paths, tw::BuildList(scenes));

        core.emplace(world, [this](SceneBuilder& b, tw::Node& root) {
            sceneLoader = root.AddComponent<SceneLoader>();
            scroller = root.AddComponent<Scroller>();
            focus = root.AddComponent<FocusOnLevel>();
            selector = root.AddComponent<LevelSelector>();
            (void)b;
        });
        core->hub->_forcedDPI = tablet ? 264 : 400;
        // Wired after attachment: the references are plain handles to live objects by then.
        core->loader->SceneLoader = sceneLoader;
        core->finder->Scroller = scroller;
        core->finder->FocusOnLevel = focus;
        // The selector sits between browsing and loading: it gets the state, focus and scroller on
        // one side and the level loader on the other. It has to be wired before Run starts the
        // components.
        selector->StateController = core->states;
        selector->FocusOnLevel = focus;
        selector->Scroller = scroller;
        selector->LevelLoader = core->loader;
        core->Run();
    }
    // The screen is global and outlives the fixture, so tests that follow would otherwise see a
    // tablet.
    ~Streaming() override { tw::Screen::Set(1080, 1920, 400.0f); }

    // Frames until every load and unload asked for so far has happened.
    void Settle() {
        // Several rounds are needed because one finished load can lead to an unload that takes
        // effect in a later frame. Waiting for the build before each frame keeps the result
        // independent of loading speed.
        for (int i = 0; i < 10; ++i) {
            loading->WaitUntilBuilt();
            world.Frame(0);
        }
    }
    // Levels whose scenes are in the world.
    std::set<int> LoadedLevels() const {
        std::set<int> levels;
        for (const auto& s : world.Scenes())
            if (s->BuildIndex >= 3) levels.insert(s->BuildIndex - 3);
        return levels;
    }
    // What the scene loader believes is loaded, as opposed to what the world holds. Nothing is
    // filtered, so a non-level scene would appear as a negative number and break the comparison.
    std::set<int> BookedLevels() const {
        std::set<int> levels;
        for (int i : sceneLoader->_loadedScenes)
            levels.insert(i - 3);
        return levels;
    }
    void BrowseTo(int level) {
        // Passes every level on the way with a single frame between them, as a swipe does. Loads
        // overlap, and scenes can become unwanted before they have arrived.
        for (int i = 0; i <= level; ++i) {
            scroller->ForceToLevel(i);
            // The scroller is moved first, so listeners that look at it during the event find the
            // new position.
            scroller->NearestLevelHasChanged.Raise(i);
            world.Frame(0);
        }
        Settle();
    }

    // The order matters at destruction, which runs from the bottom up: the core scene goes before
    // the loader, the loader before the world it refers to, and the folder last.
    tw::test::TempFolder folder;
    tw::World world;
    std::optional<tw::SceneLoading> loading;
    std::optional<CoreRig> core;
    SceneLoader* sceneLoader = nullptr;
    Scroller* scroller = nullptr;
    FocusOnLevel* focus = nullptr;
    LevelSelector* selector = nullptr;
};

class TabletStreaming : public Streaming {
protected:
    TabletStreaming() : Streaming(true) {}
};

TEST_F(Streaming, BrowsingOnAPhoneKeepsTheLevelAndOneNeighbourEachSide) {
    ASSERT_EQ(core->loader->SceneIndices.size(), static_cast<size_t>(LevelCount)) << "from the build list";
    EXPECT_EQ(core->loader->SceneIndices.front(), 3);
    BrowseTo(5);
    EXPECT_EQ(LoadedLevels(), (std::set<int>{4, 5, 6}));
    EXPECT_EQ(BookedLevels(), LoadedLevels());
    EXPECT_TRUE(sceneLoader->_loadingScenes.empty());
    EXPECT_FALSE(core->loader->IsProcessingLoadRequest);
}

TEST_F(TabletStreaming, BrowsingOnATabletKeepsTwoNeighboursEachSide) {
    ASSERT_EQ(core->hub->Device, GameCore::TypeOfDevice::Ipad);
    BrowseTo(5);
    EXPECT_EQ(LoadedLevels(), (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(BookedLevels(), LoadedLevels());
}

TEST_F(Streaming, TheFirstLevelHasOnlyItsRightNeighbour) {
    core->loader->LoadLevel(0, true);
    // Indices 3 and 4 are levels 0 and 1. The index to the left, 2, is the tutorial and must not
    // be taken for a neighbour.
    EXPECT_EQ(core->loader->_checkList, (std::vector<int>{3, 4}));
    Settle();
    EXPECT_EQ(LoadedLevels(), (std::set<int>{0, 1}));
}

TEST_F(Streaming, AllRequestsCompleteOnlyOnceEverySceneIsIn) {
    int completions = 0;
    std::vector<int> targets;
    core->loader->AllRequestsComplete.Subscribe(this, [&] { ++completions; });
    core->loader->Loadedlevel.Subscribe(this, [&](int level) { targets.push_back(level); });
    // Level 7 brings its neighbours 6 and 8, so three scenes are requested, yet completion must be
    // reported once and not per scene.
    core->loader->LoadLevel(7, true);
    EXPECT_EQ(targets, std::vector<int>{7}) << "raised at the request, before the scene is in";
    EXPECT_TRUE(core->loader->IsProcessingLoadRequest);
    EXPECT_FALSE(core->loader->AllRequestsCompleted());
    world.Frame(0);
    EXPECT_EQ(completions, 0);
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(core->loader->IsProcessingLoadRequest);
}

TEST_F(Streaming, ALevelOutsideTheListRequestsNothingAndCompletesAtOnce) {
    BrowseTo(2);
    int completions = 0;
    core->loader->AllRequestsComplete.Subscribe(this, [&] { ++completions; });
    // The values just outside each end of the list, -1 and 20. Completion is raised inside the
    // call, before any frame has run, so the count is already 1 and then 2.
    for (int level : {-1, LevelCount}) {
        core->loader->LoadLevel(level, true);
        EXPECT_EQ(completions, level == -1 ? 1 : 2);
        EXPECT_FALSE(core->loader->IsProcessingLoadRequest);
    }
    Settle();
    EXPECT_EQ(LoadedLevels(), (std::set<int>{1, 2, 3})) << "nothing unloaded either";
}

TEST_F(Streaming, ASceneUnwantedWhileLoadingIsUnloadedWhenItsLoadFinishes) {
    sceneLoader->LoadScene(9);
    // A load that has begun is not cancelled. The scene is merely no longer wanted, still counts
    // as loading, and is removed once it is in.
    sceneLoader->UnloadScene(9);
    EXPECT_TRUE(sceneLoader->IsSceneLoading(9));
    Settle();
    EXPECT_EQ(LoadedLevels(), std::set<int>{});
    EXPECT_FALSE(sceneLoader->IsSceneLoaded(9));
    EXPECT_TRUE(sceneLoader->_wantedScenes.empty());
    EXPECT_TRUE(sceneLoader->_loadingScenes.empty());

    // Wanted again before the load finishes: it stays.
    sceneLoader->LoadScene(9);
    sceneLoader->UnloadScene(9);
    // Asking again while the first load is running has to restore the wish rather than start a
    // second load. Index 9 is level 6.
    sceneLoader->LoadScene(9);
    Settle();
    EXPECT_EQ(LoadedLevels(), std::set<int>{6});
    EXPECT_TRUE(sceneLoader->IsSceneLoaded(9));
}

TEST_F(Streaming, ASceneUnloadedAndRequestedInOneFrameEndsUpLoadedOnce) {
    sceneLoader->LoadScene(9);
    Settle();
    // The old scene may still be present when the new request arrives. Counting scenes with this
    // index catches both a lost request and a second copy.
    sceneLoader->UnloadScene(9);
    sceneLoader->LoadScene(9);
    Settle();
    EXPECT_TRUE(sceneLoader->IsSceneLoaded(9));
    EXPECT_EQ(std::count_if(world.Scenes().begin(), world.Scenes().end(),
                            [](const auto& s) { return s->BuildIndex == 9; }),
              1);
}

TEST_F(Streaming, BadScenesAreLoggedAndTheirRequestNeverCompletes) {
    tw::LogCapture log;
    sceneLoader->UnloadScene(11);  // never loaded: nothing changes
    sceneLoader->LoadScene(99);
    sceneLoader->LoadScene(-4);
    EXPECT_EQ(log.Count("Oops - No scene number 99"), 1u);
    EXPECT_EQ(log.Count("Oops - No scene number -4"), 1u);
    EXPECT_TRUE(sceneLoader->_wantedScenes.empty());

    // The list is emptied so that the bad scene is the sole request being waited for. Since it can
    // never become loaded, the check stays false however many frames pass.
    core->loader->_checkList.clear();
    core->loader->RequestScene(99);
    Settle();
    EXPECT_FALSE(core->loader->AllRequestsCompleted());
}

TEST_F(Streaming, PassingTheActivationPointInGameKeepsOnlyTheTargetLevel) {
    BrowseTo(5);
    focus->DoneShifting.Raise();  // still browsing: the glide out changes nothing
    Settle();
    EXPECT_EQ(LoadedLevels(), (std::set<int>{4, 5, 6}));

    // The same event means different things by state: while browsing it leaves the neighbours
    // loaded, in the game it drops them.
    core->states->SetState(core->states->InGameState);
    focus->DoneShifting.Raise();
    Settle();
    EXPECT_EQ(LoadedLevels(), std::set<int>{5});

    scroller->Unfocus();  // leaving the level brings the neighbours back
    Settle();
    EXPECT_EQ(LoadedLevels(), (std::set<int>{4, 5, 6}));
}

TEST_F(Streaming, TheTutorialLoadsAloneAndUnloads) {
    tw::LogCapture log;
    BrowseTo(1);
    core->loader->UnloadAllLevels();
    core->loader->LoadTutorial();
    EXPECT_EQ(log.Count("Level loader: Loading tutorial"), 1u);
    Settle();
    EXPECT_FALSE(core->loader->IsProcessingLoadRequest);
    EXPECT_EQ(LoadedLevels(), std::set<int>{});
    // The tutorial has index 2, which LoadedLevels leaves out, so its presence is looked up in the
    // world directly.
    EXPECT_NE(world.SceneByBuildIndex(2), nullptr);
    core->loader->UnloadTutorial();
    Settle();
    EXPECT_EQ(world.SceneByBuildIndex(2), nullptr);
}

// The registry over level hubs built in code: they register with the finder as the game's do.
TEST(SceneCoreFinderTargets, ActivatesOnlyALoadedTargetAndStoresItAsTheMostRecentLevel) {
    tw::World world;
    Scroller* scroller = nullptr;
    CoreRig core(world, [&](SceneBuilder& b, tw::Node& root) {
        scroller = root.AddComponent<Scroller>();
        // This callback runs while the rig is still being constructed, so it depends on the rig
        // having set its finder before calling it.
        b.Wire(core.finder->Scroller, scroller);
    });
    core.Run();
    LevelRig level4(world, 4);  // level 1
    LevelRig tutorial(world, 2, {}, true);
    std::vector<std::string> events;
    core.finder->PreparedAScene.Subscribe(&events, [&] { events.push_back("prepared"); });
    core.finder->ActivatedAScene.Subscribe(&events, [&] { events.push_back("activated"); });
    core.finder->DeactivatedAScene.Subscribe(&events, [&] { events.push_back("deactivated"); });

    // No hub is registered for level 2, so both calls must pass without raising an event.
    scroller->TargetGroove(2);  // not loaded
    core.finder->ActivateTargetedScene(false);
    core.finder->DeactivateTargetedScene(false);
    EXPECT_TRUE(events.empty());

    scroller->TargetGroove(1);
    core.finder->ActivateTargetedScene(false);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "activated"}));
    EXPECT_TRUE(level4.hub->IsActive);
    // The stored level is the carousel's target, 1, and not the hub's build index, 4.
    EXPECT_EQ(BrassOwl::SaveLoad::SaveLoadManager::GetMostRecentLevel(), 1);
    core.finder->DeactivateTargetedScene(false);
    EXPECT_FALSE(level4.hub->IsActive);
    EXPECT_EQ(events.back(), "deactivated");

    // The tutorial is targeted whatever the carousel points at, and the carousel's level is still stored.
    scroller->TargetGroove(0);
    // The flag selects the tutorial hub in place of the carousel's level. The stored level changes
    // from 1 to 0 because the scroller now points there.
    core.finder->ActivateTargetedScene(true);
    EXPECT_EQ(core.finder->ActiveSceneCore(), tutorial.hub);
    EXPECT_TRUE(tutorial.hub->IsActive);
    EXPECT_FALSE(level4.hub->IsActive);
    EXPECT_EQ(BrassOwl::SaveLoad::SaveLoadManager::GetMostRecentLevel(), 0);
}

TEST(LevelAnchors, TakeTheChildrenOrGenerateOnePerGroove) {
    tw::World world;
    LevelAnchorManager* fromChildren = nullptr;
    LevelAnchorManager* generated = nullptr;
    tw::Node* row = nullptr;
    CoreRig core(world, [&](SceneBuilder& b, tw::Node& root) {
        auto* scroller = root.AddComponent<Scroller>();
        // The generator takes only the count from these, one anchor for each of the three grooves;
        // their distance comes from Spacing.
        scroller->Grooves = {0.0f, 0.5f, 1.0f};
        tw::Node* manual = root.CreateChild("Manual");
        fromChildren = manual->AddComponent<LevelAnchorManager>();
        // Created in reverse alphabetical order, so that sorting by name would show up as a wrong
        // first anchor.
        for (const char* name : {"B", "A"})
            manual->CreateChild(name);
        row = root.CreateChild("Row");
        generated = root.CreateChild("Auto")->AddComponent<LevelAnchorManager>();
        generated->AutoGenerate = true;
        generated->Spacing = 4.0f;
        b.Wire(generated->Scroller, scroller);
        b.Wire(generated->Parent, row);
    });
    // The anchors are read after this call, once the managers have been started.
    core.Run();
    ASSERT_EQ(fromChildren->Anchors.size(), 2u);
    const tw::Node* first = fromChildren->Anchors[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "B") << "child order, not names";
    ASSERT_EQ(generated->Anchors.size(), 3u);
    const tw::Node* last = generated->Anchors[2].Get();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Name, "Anchor2");
    // Generated anchors go under the wired parent and not under the node that carries the manager.
    EXPECT_EQ(last->Parent(), row);
    // Anchors are placed at index x spacing, so the third stands at 2 x 4 = 8.
    EXPECT_FLOAT_EQ(last->LocalPosition().x, 8.0f);
}

}  // namespace

namespace {}  // namespace
