#include <gtest/gtest.h>

#include "audio/MusicPlayer.h"
#include "content/core/CoreGame.h"
#include "level/SceneCore.h"
#include "platform/content/SceneLoading.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "results/CoinOperator.h"
#include "ui/BackButton.h"
#include "ui/ChangeLevelFocusButton.h"
#include "ui/ChangeStateButton.h"
#include "ui/DispenseButton.h"
#include "ui/KillBallButton.h"
#include "ui/PullCloudData.h"
#include "ui/RaycastBlocker.h"
#include "ui/SettingToggle.h"

namespace {

using namespace tw::test::core_game;

// Where an element is drawn on the screen (pixels from the bottom left): a finger aims at its middle.
glm::vec2 Centre(const tw::Component* element) {
    glm::vec3 corners[4];
    tw::RectTransform::Of(*element->GetNode()).GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

void Tap(Game& game, const tw::Component* element) {
    ASSERT_TRUE(element);
    const glm::vec2 at = Centre(element);
    game.Pointer(tw::InputEvent::Kind::PointerDown, at);
    game.Pointer(tw::InputEvent::Kind::PointerUp, at);
}

template <class T>
T* Find(Game& game, bool (*which)(const T&) = nullptr) {
    std::vector<T*> all;
    game.rig.World().FindObjectsOfType(all, true);
    for (T* t : all)
        if (!which || which(*t)) return t;
    return nullptr;
}

SettingToggle* MusicSwitch(Game& game) {
    return Find<SettingToggle>(
        game, [](const SettingToggle& t) { return t.Setting == SettingToggle::Type::Music; });
}

// No key and no development hook: a new player's road through the game with the mouse alone, and the
// music switch they turned off still off, and the music silent, after a restart.
TEST(PlayByFinger, AWholeGameByPointerAndTheMusicSwitchSurvivesARestart) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data", cloud = temp / "cloud";
    WriteReturningPlayer(data);
    const std::filesystem::path content = PlaceholderLevels(temp);
    {
        Game game(data, cloud, {450, 800}, content);
        ASSERT_TRUE(game.hub);
        ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200)) << "state " << game.State();

        // The play arrow focuses the level under the needle.
        Tap(game, Find<ChangeLevelFocusButton>(game));
        ASSERT_TRUE(game.Carousel().Focused);
        EXPECT_EQ(game.State(), game.hub->StateController->InGameState);
        ASSERT_TRUE(game.RunUntil(
            [&] { return game.Loaded(0)->IsActive && !game.hub->CamFocuser->IsShifting(); }, 300));

        // The coin button is up once the level is in play; a press drops the coin and takes it away. The
        // kill button comes alive with the coin.
        auto* kill = Find<BrassOwl::MenuUI::KillBallButton>(game);
        ASSERT_TRUE(kill);
        EXPECT_FALSE(kill->Killable());
        auto* coin = Find<BrassOwl::MenuUI::DispenseButton>(game);
        ASSERT_TRUE(coin);
        ASSERT_TRUE(game.RunUntil([&] { return coin->Ready(); }, 60));
        Tap(game, coin);
        EXPECT_FALSE(coin->Ready());
        const CoinOperator* coins = game.Loaded(0)->CoinOperator.Get();
        ASSERT_TRUE(coins && coins->IsBusy);
        // Back while the coin is on its way does nothing at all.
        Tap(game, Find<BackButton>(game));
        EXPECT_TRUE(game.Carousel().Focused);
        EXPECT_TRUE(game.RunUntil([&] { return kill->Killable(); }, 120));

        // The placeholder machine takes the ball to the goal; the win returns to the carousel.
        ASSERT_TRUE(game.RunUntil([&] { return game.BestLap(0) != GameStatsData::NoLap; }, 60 * 60));
        ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 900));
        EXPECT_FALSE(coin->Ready()) << "off after the win";

        // The settings slide in; closed and opened again, touches wait while the panel slides, then the
        // music switch turns the music off.
        const auto* gear = Find<ChangeStateButton>(game, [](const ChangeStateButton& b) {
            return b.State == ChangeStateButton::PossibleState::Settings;
        });
        Tap(game, gear);
        EXPECT_EQ(game.hub->StateController->CurrentOverlayState, game.hub->StateController->SettingsState);
        SettingToggle* music = MusicSwitch(game);
        ASSERT_TRUE(music && music->GetState());
        const RaycastBlocker* blocker = Find<RaycastBlocker>(game);
        ASSERT_TRUE(blocker);
        EXPECT_GT(blocker->BlockCount(), 0);
        ASSERT_TRUE(game.RunUntil([&] { return blocker->BlockCount() == 0; }, 120));
        const glm::vec2 musicAt = Centre(music);
        Tap(game, Find<ChangeStateButton>(game, [](const ChangeStateButton& b) {
                return b.State == ChangeStateButton::PossibleState::CloseOverlay &&
                       b.GetNode()->Name == "CloseButton";
            }));
        EXPECT_EQ(game.hub->StateController->CurrentOverlayState, game.hub->StateController->NoOverlayState);
        ASSERT_TRUE(game.RunUntil([&] { return blocker->BlockCount() == 0; }, 120));
        Tap(game, gear);
        game.Pointer(tw::InputEvent::Kind::PointerDown, musicAt);
        game.Pointer(tw::InputEvent::Kind::PointerUp, musicAt);
        EXPECT_TRUE(music->GetState()) << "blocked during the slide";
        ASSERT_TRUE(game.RunUntil([&] { return blocker->BlockCount() == 0; }, 120));
        Tap(game, music);
        EXPECT_FALSE(music->GetState());
        EXPECT_FLOAT_EQ(music->Target->GetAlpha(), 0.4f);
    }
    {
        Game again(data, cloud, {450, 800}, content);
        ASSERT_TRUE(again.hub);
        ASSERT_TRUE(again.RunUntil([&] { return again.ReadyOnCarousel(); }, 1200));
        SettingToggle* music = MusicSwitch(again);
        ASSERT_TRUE(music);
        EXPECT_FALSE(music->GetState());
        EXPECT_FLOAT_EQ(music->Target->GetAlpha(), 0.4f);
        float volume = -1.0f;
        again.hub->CoreMusicPlayer->Instance.GetVolume(&volume);
        EXPECT_EQ(volume, 0.0f) << "no music plays";
    }
}

// A cloud copy that arrives after the boot (another device synced it): the settings' pull button makes it
// the game's progress and boots the game again on it, without a restart.
TEST(PlayByFinger, PullingTheCloudCopyBootsTheGameAgainOnIt) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data", cloud = temp / "cloud";
    WriteReturningPlayer(data);
    Game game(data, cloud, {450, 800}, PlaceholderLevels(temp));
    ASSERT_TRUE(game.hub);
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200));
    EXPECT_EQ(game.BestLap(0), GameStatsData::NoLap);

    GameStatsData synced = GameStatsData::NewGame(3, 0);
    synced.FirstPlay = false;
    synced.LevelLaps[0] = 4321;
    ASSERT_TRUE(tw::FileStore(cloud).Write("BO_Trundleworks_SaveData", synced.ToJson()));

    Tap(game, Find<ChangeStateButton>(game, [](const ChangeStateButton& b) {
            return b.State == ChangeStateButton::PossibleState::Settings;
        }));
    const RaycastBlocker* blocker = Find<RaycastBlocker>(game);
    ASSERT_TRUE(blocker);
    ASSERT_TRUE(game.RunUntil([&] { return blocker->BlockCount() == 0; }, 120));
    PullCloudData* pull = Find<PullCloudData>(game);
    ASSERT_TRUE(pull && pull->Enabled()) << "no cloud copy loaded at boot";
    const tw::Ref<GameCore> before(game.hub);
    Tap(game, pull);
    ASSERT_TRUE(game.RunUntil([&] { return !before; }, 600)) << "the core scene goes";

    // The reboot's loads are built on the worker in wall time; the frames wait for them, so that the test
    // does not race the machine's load.
    tw::SceneLoading& loading = game.rig.Runtime().Loading();
    ASSERT_TRUE(game.RunUntil(
        [&] {
            loading.WaitUntilBuilt();
            return game.rig.World().FindObjectOfType<GameCore>(true) != nullptr;
        },
        600))
        << "and loads again";
    game.hub = game.rig.World().FindObjectOfType<GameCore>(true);
    game.driver = game.rig.World().FindObjectOfType<CoreFunctionCaller>(true);
    game.loadingScreen = game.rig.World().FindObjectOfType<LoadingScreen>(true);
    ASSERT_TRUE(game.hub && game.driver);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            loading.WaitUntilBuilt();
            return game.ReadyOnCarousel();
        },
        1200))
        << "state " << game.State();
    EXPECT_EQ(game.BestLap(0), 4321);
    tw::Storage::Current().Flush();  // saves are written behind the frame
    const std::optional<GameStatsData> saved =
        GameStatsData::FromJson(TempFolder::ReadFile(data / "saveFile.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelLaps[0], 4321) << "and kept on this machine";
}

}  // namespace
