/*
 * Checks the boot screens on a virtual clock, where each frame adds a sixtieth of a second, so a
 * step can be timed to within a frame or two. The processing overlay's fade is tried alone first.
 * Then the whole chain runs: the splash's end event brings the logo, the logo's end event starts
 * the boot, and loading triggers the hide animation, whose end event starts the game. That chain
 * is built once in code, with a slow failing sign-in and a probe, and once from JSON files.
 * Animation events drive it, so the animation system has to be in the world before frames run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/CoreRig.h"
#include "core/LoadingScreen.h"
#include "core/LogoAnimator.h"
#include "core/SplashScreen.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/content/SceneLoading.h"
#include "platform/services/GameServices.h"
#include "platform/storage/Storage.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TempFolder.h"

using namespace tw::test::lifecycle;

namespace {

// Tolerances below are given in frames of this length, because a change can be seen only at a
// frame boundary: 2 * kFrame is about 0.033 s.
constexpr float kFrame = 1.0f / 60.0f;

// A loading screen fading a group on its own, on the virtual clock.
class Fades : public ::testing::Test {
protected:
    // The overlay is a root beside the screen's node, not a child of it, so switching the overlay
    // off leaves the screen's own node active.
    Fades() {
        world.Time().SetFixedFrameTime(kFrame);
        tw::Scene& scene = world.CreateScene("core");
        screen = scene.CreateRoot("LoadingScreen")->AddComponent<LoadingScreen>();
        overlay = scene.CreateRoot("Processing");
        group = overlay->AddComponent<tw::CanvasGroup>();
        screen->_processingGroup = group;
    }
    double Now() const { return world.Time().Time(); }

    tw::World world;
    LoadingScreen* screen = nullptr;
    tw::Node* overlay = nullptr;
    tw::CanvasGroup* group = nullptr;
};

TEST_F(Fades, AFadeEasesToNothingInThreeTenthsThenSwitchesTheNodeOffAndCallsBack) {
    screen->ShowProcessing();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    int calls = 0;
    // Stays at -1 if the callback never comes, which then fails the check against 0.3 below.
    double doneAt = -1.0;
    // The checks inside the callback fix the order of the last step: alpha is zero and the node is
    // off before the caller is told.
    screen->FadeProcessingOut([&] {
        ++calls;
        doneAt = Now();
        EXPECT_FALSE(overlay->ActiveSelf()) << "off before the callback runs";
        EXPECT_EQ(group->Alpha, 0.0f);
    });
    float previous = group->Alpha;
    // The limit of one second of game time ends the loop even if the fade never finishes.
    while (calls == 0 && Now() < 1.0) {
        world.Frame(0.0);
        // The frame that runs the callback has also switched the node off, so it must skip the
        // checks below, which hold only while the fade is running.
        if (calls) break;
        EXPECT_LE(group->Alpha, previous) << "at " << Now();
        EXPECT_TRUE(overlay->ActiveSelf());
        // Half a frame either way picks the frame nearest the middle of the fade: the ninth, at
        // 9/60 = 0.15 s.
        if (std::abs(Now() - 0.15) < kFrame / 2) {
            EXPECT_NEAR(group->Alpha, 0.5f, 0.1f) << "a smooth ease";
        }
        previous = group->Alpha;
    }
    // 1.5 frames are 0.025 s, so the callback has to come between 0.275 and 0.325 s.
    EXPECT_NEAR(doneAt, 0.3, 1.5 * kFrame);
    // Another half second, longer than a whole fade, gives a second callback time to show up.
    for (int i = 0; i < 30; ++i)
        world.Frame(0.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(Fades, ShowingTheOverlayAgainStopsAFadeStillRunning) {
    screen->ShowProcessing();
    screen->FadeProcessingOut();
    // Five frames are about 0.083 s, so the 0.3 s fade is still under way when the overlay is
    // shown again.
    for (int i = 0; i < 5; ++i)
        world.Frame(0.0);
    screen->ShowProcessing();
    // A full second is enough for the first fade to have reached its end and switched the node
    // off, had it not been stopped.
    for (int i = 0; i < 60; ++i)
        world.Frame(0.0);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
}

// Puts a single event at the very end of the clip. With loop set, the event comes again at the end
// of every pass.
std::shared_ptr<tw::AnimationClip> Clip(float length, bool loop, const char* event) {
    auto clip = std::make_shared<tw::AnimationClip>();
    clip->Length = length;
    clip->Loop = loop;
    clip->Events.push_back({length, event, {}});
    return clip;
}

// The core scene's boot screens wired as the core scene wires them: a 0.5 s splash, a logo that loops a
// 1 s play (its end calls PlayedOnce) until "Hide" plays its 0.4 s hide (its end calls Finished), the
// processing overlay, and game services whose sign-in fails after 1.2 s. A probe records the phases.
class BootScreens : public ::testing::Test {
protected:
    // The static storage paths, cloud-save flag and level count are set before the rig is made,
    // because building the rig already creates the driver, and that shows the splash.
    BootScreens() {
        world.Time().SetFixedFrameTime(kFrame);
        world.AddSystem(&animation);
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = false;
        GameStats::BuildLevelCount = 3;
        // The 1.2 s sign-in is longer than one 1 s loop of the logo. The logo appears at 0.5 s and
        // ends its loops at about 1.5 s and 2.5 s, while the sign-in started at 1.5 s fails at
        // about 2.7 s. PlayedOnce is therefore called a second time during the sign-in, and the
        // test can check that this does not boot again.
        services.emplace(world, tw::GameServicesSettings{temp / "cloud", temp / "data", 1.2f,
                                                         tw::SignInOutcome::Fail, 0.0f});
        splashController.AddState("Splash", Clip(0.5f, false, "Finished"));
        logoController.AddParameter("Hide", tw::AnimatorParameterType::Trigger);
        logoController.AddState("Play", Clip(1.0f, true, "PlayedOnce"));
        logoController.AddState("Hide", Clip(0.4f, false, "Finished"));
        // The indexes follow the order of the calls above: from state 0 (Play) to state 1 (Hide)
        // on parameter 0 (the Hide trigger). The change must not wait for the loop to end: the
        // trigger comes at about 2.7 s, the loop would end at 3.5 s, and the test allows two
        // frames.
        logoController.Transitions.push_back({0, 1, {{0, tw::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});

        // The lambda stores raw pointers to the nodes it creates in the fixture's fields, so the
        // tests can watch them while the boot runs.
        rig.emplace(world, [this](SceneBuilder& b, tw::Node& root) {
            b.Wire(root.GetComponent<GameCore>()->GameStats, root.AddComponent<GameStats>());
            auto* screen = root.CreateChild("LoadingScreen")->AddComponent<LoadingScreen>();
            b.Wire(root.GetComponent<CoreFunctionCaller>()->_loadingScreen, screen);

            splash = root.CreateChild("Splash");
            // Authored off, so finding it on at the start of the test shows that creating the
            // driver switched it on.
            splash->SetActive(false);
            splash->AddComponent<tw::Animator>()->SetController(&splashController);
            b.Wire(splash->AddComponent<SplashScreen>()->LoadingScreen, screen);

            logoLayer = root.CreateChild("LogoLayer");
            auto* logoGroup = logoLayer->AddComponent<tw::CanvasGroup>();
            // The logo has two switches. The inner logo node goes on when the splash ends, while
            // the layer holding this group stays active throughout and goes off only after the
            // final fade. The test times each of them separately.
            logoGroup->Alpha = 0.0f;
            logo = logoLayer->CreateChild("Logo");
            logo->SetActive(false);
            logoAnimator = logo->AddComponent<tw::Animator>();
            logoAnimator->SetController(&logoController);
            auto* logoAnim = logo->AddComponent<LogoAnimator>();
            b.Wire(logoAnim->CoreFuncCaller, root.GetComponent<CoreFunctionCaller>());
            b.Wire(logoAnim->_animator, logoAnimator);

            processing = root.CreateChild("Processing");
            processing->SetActive(false);
            processingGroup = processing->AddComponent<tw::CanvasGroup>();

            b.Wire(screen->_splashObject, splash);
            b.Wire(screen->_logoObject, logo);
            b.Wire(screen->_logoGroup, logoGroup);
            b.Wire(screen->_processingGroup, processingGroup);
            b.Wire(screen->_logoAnim, logoAnim);
            // Logs each phase under its tag, which is why the tests count names such as
            // "probe.Begin".
            probe = root.CreateChild("Probe")->AddComponent<ProbeCore>(&calls, "probe");
        });
    }
    // The animation system is declared after the world and so is destroyed before it; taking it
    // out here keeps the world from holding a pointer to a dead system. The level count is static
    // and outlives the fixture, so it goes back to 0.
    ~BootScreens() override {
        world.RemoveSystem(&animation);
        GameStats::BuildLevelCount = 0;
    }

    double Now() const { return world.Time().Time(); }
    // The game time at which `pred` first held, running frames for at most 10 s.
    template <class Pred>
    double When(Pred pred) {
        // The condition is tested before any frame runs, so one that already holds returns the
        // current time without moving the clock. A result of -1 marks a condition that had not
        // come true by 10 s.
        while (!pred() && Now() < 10.0)
            world.Frame(0.0);
        return pred() ? Now() : -1.0;
    }

    // Declared first and so destroyed last: the folder outlives the services and the rig that are
    // given paths inside it.
    tw::test::TempFolder temp;
    tw::AnimatorController splashController, logoController;  // outlive the animators
    CallLog calls;                                            // outlives the probe's last call
    tw::World world;
    tw::AnimationSystem animation;
    // Optional because the services and the rig can be made only in the constructor's body, once
    // the static settings are in place. Both are declared after the world, so they are destroyed
    // before it.
    std::optional<tw::GameServices> services;
    std::optional<CoreRig> rig;
    tw::Node *splash = nullptr, *logoLayer = nullptr, *logo = nullptr, *processing = nullptr;
    tw::Animator* logoAnimator = nullptr;
    tw::CanvasGroup* processingGroup = nullptr;
    ProbeCore* probe = nullptr;
};

// The waits share one clock, so their order in the test is the order demanded of the boot: logo at
// about 0.5 s, boot started at 1.5 s, loaded at 2.7 s, running at 3.1 s, logo layer gone at 3.4 s.
// Each duration is measured from an earlier step, so small delays do not add up over the whole
// chain.
TEST_F(BootScreens, SplashLogoSignInPhasesHideAndMainLoopFollowInOrderOnTheAnimationEvents) {
    EXPECT_TRUE(splash->ActiveSelf()) << "the driver shows the splash when it is created";
    EXPECT_FALSE(logo->ActiveSelf());

    const double logoOn = When([&] { return logo->ActiveSelf(); });
    EXPECT_NEAR(logoOn, 0.5, 2 * kFrame) << "at the end of the splash";

    const double okGo = When([&] { return rig->driver->BootStarted(); });
    EXPECT_NEAR(okGo - logoOn, 1.0, 2 * kFrame) << "when the logo has played once";
    EXPECT_TRUE(processing->ActiveSelf());
    EXPECT_EQ(processingGroup->Alpha, 1.0f);
    EXPECT_FALSE(rig->driver->Discovered()) << "signing in";

    const double loaded = When([&] { return rig->driver->Discovered(); });
    EXPECT_NEAR(loaded - okGo, 1.2, 2 * kFrame) << "after the failed sign-in, without cloud";
    EXPECT_EQ(calls.Count("probe.Begin"), 1u) << "the logo's second loop did not boot again";
    EXPECT_FALSE(rig->driver->Initialised());

    const double hiding = When([&] { return logoAnimator->IsInState("Hide"); });
    EXPECT_LE(hiding - loaded, 2 * kFrame) << "DoneLoading sets the Hide trigger";
    // Waited for before Initialised because the overlay's 0.3 s fade ends sooner than the 0.4 s
    // hide animation, though both start at about the same time.
    const double processingGone = When([&] { return !processing->ActiveSelf(); });
    EXPECT_NEAR(processingGone - loaded, 0.3, 2 * kFrame);

    const double running = When([&] { return rig->driver->Initialised(); });
    EXPECT_NEAR(running - hiding, 0.4, 2 * kFrame) << "at the end of the hide animation";
    // Read in the same frame in which the driver first reports itself initialised, so even that
    // frame must not have updated the probe.
    EXPECT_EQ(calls.Count("probe.CoreUpdate"), 0u) << "no frames before the logo has gone";
    EXPECT_TRUE(logoLayer->ActiveSelf());

    const double logoGone = When([&] { return !logoLayer->ActiveSelf(); });
    EXPECT_NEAR(logoGone - running, 0.3, 2 * kFrame);
    // About 18 frames (0.3 s) have passed since the driver was initialised, so updates must have
    // reached the probe by now.
    EXPECT_GT(calls.Count("probe.CoreUpdate"), 0u);
    EXPECT_EQ(calls.Count("probe.PreInit"), 1u);
}

// The same boot authored as a scene file, as the core scene authors it: the fields and the events by name.
TEST(BootScreensFromFile, TheAuthoredSplashAndLogoEventsBootTheGame) {
    tw::test::TempFolder folder;
    const auto content = folder.Path() / "content";
    tw::test::TempFolder::WriteFile(content / "animation/splash.controller.json", R"({
        "states": [ { "name": "Splash", "clip": { "length": 0.5, "events": [ { "time": 0.5, "function": "Finished" } ] } } ] })");
    // Unlike the looping logo above, this one plays Intro once and moves on to Turning, which has
    // no clip and so no event to repeat. The transition from "*" starts at any state, so the Hide
    // trigger works from Turning too.
    tw::test::TempFolder::WriteFile(content / "animation/logo.controller.json", R"({
        "parameters": [ { "name": "Hide", "type": "trigger" } ],
        "states": [
          { "name": "Intro", "clip": { "length": 1.0, "events": [ { "time": 1.0, "function": "PlayedOnce" } ] } },
          { "name": "Turning" },
          { "name": "Hide", "clip": { "length": 0.4, "events": [ { "time": 0.4, "function": "Finished" } ] } } ],
        "transitions": [
          { "from": "Intro", "to": "Turning", "exitTime": 1 },
          { "from": "*", "to": "Hide", "conditions": [ { "parameter": "Hide" } ] } ] })");
    // References go by id and may point ahead: the first node names "screen" before the file
    // defines it. The logo's group sits on the logo node itself here, so fading the layer out
    // switches off that same node.
    tw::test::TempFolder::WriteFile(content / "scenes/core.json", R"({ "nodes": [
        { "id": "core", "components": [
            { "type": "CoreFunctionCaller", "GameCore": { "ref": "hub" }, "_loadingScreen": { "ref": "screen" } },
            { "type": "GameCore", "id": "hub", "MainCamera": { "ref": "camera" } },
            { "type": "Camera", "id": "camera" } ] },
        { "id": "loading", "components": [
            { "type": "LoadingScreen", "id": "screen", "_splashObject": { "ref": "splash" },
              "_logoObject": { "ref": "logo" }, "_logoGroup": { "ref": "logoGroup" },
              "_processingGroup": { "ref": "processingGroup" }, "_logoAnim": { "ref": "logoAnim" } } ],
          "children": [
            { "id": "splash", "active": false, "components": [
                { "type": "Animator", "Controller": "animation/splash.controller.json" },
                { "type": "SplashScreen", "LoadingScreen": { "ref": "screen" } } ] },
            { "id": "logo", "active": false, "components": [
                { "type": "CanvasGroup", "id": "logoGroup" },
                { "type": "Animator", "id": "logoAnimator", "Controller": "animation/logo.controller.json" },
                { "type": "LogoAnimator", "id": "logoAnim", "CoreFuncCaller": { "ref": "core" },
                  "_animator": { "ref": "logoAnimator" } } ] },
            { "id": "processing", "active": false, "components": [
                { "type": "CanvasGroup", "id": "processingGroup" } ] } ] } ] })");
    std::string error;
    auto paths = tw::ContentPaths::At(content, error);
    ASSERT_TRUE(paths) << error;
    tw::World world;
    world.Time().SetFixedFrameTime(kFrame);
    tw::AnimationSystem animation;
    world.AddSystem(&animation);
    tw::Storage::Use({folder / "data", folder / "config", folder / "cloud"});
    BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = false;
    {
        // The loader lives in a block of its own, so it is gone before the animation system leaves
        // the world.
        tw::SceneLoading loading(world, *paths, tw::BuildList({"scenes/core.json"}));
        ASSERT_TRUE(loading.LoadSceneNow(0, &error)) << error;
        auto* driver = world.FindObjectOfType<CoreFunctionCaller>(true);
        // The argument true is needed because the logo node is authored inactive. The scene holds
        // two canvas groups, and the last check counts on getting the logo's, which comes before
        // the overlay's in the file.
        auto* logoGroup = world.FindObjectOfType<tw::CanvasGroup>(true);
        ASSERT_TRUE(driver && logoGroup);
        // 180 frames are 3 s, well above the 1.9 s expected, and keep a boot that stalls from
        // looping forever.
        for (int i = 0; i < 180 && !driver->Initialised(); ++i)
            world.Frame(0.0);
        EXPECT_TRUE(driver->Discovered());
        // No game services are created in this test, so the sum has no 1.2 s sign-in in it. Three
        // frames of tolerance allow one for each of the three animations.
        EXPECT_NEAR(world.Time().Time(), 0.5 + 1.0 + 0.4, 3 * kFrame) << "splash, logo, hide";
        EXPECT_TRUE(driver->Initialised());
        for (int i = 0; i < 30; ++i)
            world.Frame(0.0);
        EXPECT_FALSE(logoGroup->GetNode()->ActiveSelf()) << "the logo layer faded out";
        // Unloads from the front until one scene is left, while the loader and the animation
        // system still exist.
        while (world.Scenes().size() > 1)
            world.UnloadScene(*world.Scenes().front());
    }
    world.RemoveSystem(&animation);
}

}  // namespace
