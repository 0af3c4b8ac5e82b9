/*
 * Presses the achievements button and checks what the screen behind it shows, using local game
 * services over a temporary folder. The button logs the sign-in state and opens the screen only
 * when the services are initialised. The screen then fills its rows from the achievement settings,
 * marks each one by what the services report as unlocked, and opens the badges grid with it.
 * Components are wired by hand and then initialised, and the tests drive them through the button's
 * action and the close button's event.
 */
#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AchievementsScreen.h"
#include "services/OpenAndroidAchievementsButton.h"
#include "support/TempFolder.h"

namespace {

// The achievements button and the local services' screen of three rows, over services in a fresh folder.
class AchievementsScreenTest : public ::testing::Test {
protected:
    AchievementsScreenTest() {
        world.Time().SetFixedFrameTime(0.02f);
        settings.Achievements = {{"Level 1", "a"}, {"2 Stars", "b"}};
        tw::Node* root = world.CreateScene("core", 0).CreateRoot("Core");
        hub = root->AddComponent<GameCore>();
        tw::Node* panel = root->CreateChild("Achievements");
        canvas = panel->AddComponent<tw::Canvas>();
        screen = panel->AddComponent<AchievementsScreen>();
        // Points at the fixture's own settings object, so the two entries above are the whole
        // list.
        screen->Settings = tw::AssetRef<AchievementSettings>("services/achievements.json", &settings);
        // One row more than there are achievements, so that the blank-row case is covered.
        for (int i = 0; i < 3; ++i) {
            screen->Names.push_back(panel->CreateChild("Name")->AddComponent<tw::Text>());
            screen->Marks.push_back(panel->CreateChild("Mark")->AddComponent<tw::Image>());
        }
        screen->Summary = panel->CreateChild("Summary")->AddComponent<tw::Text>();
        // Placed on the panel node itself and not on a child, so the whole panel acts as the close
        // button.
        screen->CloseButton = panel->AddComponent<tw::Button>();
        tw::Node* grid = root->CreateChild("Badges");
        grid->AddComponent<tw::Canvas>();
        badges = grid->AddComponent<BrassOwl::MenuUI::SetGridSettings>();
        badges->NotificationDot = grid->CreateChild("Dot")->AddComponent<tw::Image>();
        screen->Badges = badges;
        // The two sprites differ in their icon, which is how the tests tell an unlocked row from a
        // locked one.
        screen->UnlockedSprite.shape = tw::Sprite::Shape::Icon;
        screen->UnlockedSprite.icon = tw::Sprite::Icon::Trophy;
        screen->LockedSprite.shape = tw::Sprite::Shape::Icon;
        screen->LockedSprite.icon = tw::Sprite::Icon::Lock;
        button = root->CreateChild("Button")->AddComponent<OpenAndroidAchievementsButton>();
        // GameCore is set before PreInit and Init because it is the objects' way to the rest of
        // the game. The casts give the list a single element type.
        for (CoreObject* o : {static_cast<CoreObject*>(screen), static_cast<CoreObject*>(button),
                              static_cast<CoreObject*>(badges)}) {
            o->GameCore = hub;
            o->PreInit();
            o->Init();
        }
    }
    // The body of a destructor runs before the members are destroyed, so Finish still finds the
    // world and the services alive.
    ~AchievementsScreenTest() override {
        screen->Finish();
        button->Finish();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);
    }

    tw::test::TempFolder temp;
    tw::World world;
    // Declared after world, which it takes by reference, and so destroyed before it.
    tw::GameServices services{world, {temp / "cloud", temp / "data"}};
    AchievementSettings settings;
    GameCore* hub = nullptr;
    tw::Canvas* canvas = nullptr;
    AchievementsScreen* screen = nullptr;
    BrassOwl::MenuUI::SetGridSettings* badges = nullptr;
    OpenAndroidAchievementsButton* button = nullptr;
};

TEST_F(AchievementsScreenTest, WithoutSignedInServicesTheButtonOnlyLogs) {
    tw::LogCapture log;
    button->DoThing();
    EXPECT_EQ(log.Count("*** clicked android ach button"), 1u);
    EXPECT_EQ(log.Count("*** User is authenticated? + False"), 1u);
    EXPECT_EQ(log.Count("*** GameServices not initialized."), 1u);
    // The screen's own flag and its canvas are checked separately, since one could change without
    // the other.
    EXPECT_FALSE(screen->Active);
    EXPECT_FALSE(canvas->Enabled());
}

TEST_F(AchievementsScreenTest, TheButtonOpensTheListWithEachAchievementLockedOrUnlocked) {
    services.SignIn();
    // Five frames of 0.02 s give the sign-in 0.1 s of game time to finish. The assertion stops the
    // test here if it has not.
    Frames(5);
    ASSERT_TRUE(services.IsInitialized());
    // Unlocking the second entry and not the first shows that the rows follow the order of the
    // settings: "Level 1" stays on top with a lock.
    services.UnlockAchievement("2 Stars");
    tw::LogCapture log;
    button->DoThing();
    EXPECT_EQ(log.Count("*** User is authenticated? + True"), 1u);
    EXPECT_EQ(log.Count("*** GameServices initialized... showing achievements"), 1u);
    EXPECT_TRUE(screen->Active);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(screen->Names[0]->GetText(), "Level 1");
    EXPECT_EQ(screen->Marks[0]->Sprite.icon, tw::Sprite::Icon::Lock);
    EXPECT_EQ(screen->Names[1]->GetText(), "2 Stars");
    EXPECT_EQ(screen->Marks[1]->Sprite.icon, tw::Sprite::Icon::Trophy);
    EXPECT_EQ(screen->Names[2]->GetText(), "");  // a row beyond the list stays blank
    EXPECT_FALSE(screen->Marks[2]->Enabled());
    // Counts unlocked entries against the two in the settings, not against the three rows.
    EXPECT_EQ(screen->Summary->GetText(), "1 / 2");
    EXPECT_TRUE(badges->Active);  // the levels beaten beside them, the badges' dot cleared
    EXPECT_FALSE(badges->NotificationDot->Enabled());

    // Raises the event directly, so no pointer position or input frame is involved. Closing also
    // takes the badges with it.
    screen->CloseButton->OnClick.Raise();  // a tap anywhere closes it
    EXPECT_FALSE(screen->Active);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(badges->Active);
}

}  // namespace
