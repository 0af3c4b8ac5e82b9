/*
 * Checks the parts of the scoreboard that describe the level nearest in the carousel: the best and
 * latest time labels, the flag, the badges and the line to the level's goal. The tests drive them
 * through the shared fixture, by reporting wins to the reporter and by raising the carousel's and
 * the state controller's events, then read the texts, alphas and positions that result. Boot has
 * to come before these events, as it hands each object the hub and runs its phases. The line is
 * drawn in the late update, which the test calls itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResultsFixture.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/Text.h"
#include "ui/BestTimeStat.h"
#include "ui/DrawLineToEndGoal.h"
#include "ui/FlagDisplay.h"
#include "ui/LatestTimeStat.h"
#include "ui/ScoreboardCanvas.h"
#include "ui/SetGridSettings.h"
#include "ui/StatLabel.h"

namespace tw::test::results_ui {
namespace {

TEST(LapTimeFormats, ClockStyleForTheBestTimeMinutesAndSecondsForTheLatest) {
    struct Case {
        int ms;
        const char* best;
        const char* hundredths;
        const char* latest;
    };
    // 65430 ms is 1 min 5 s and 430 ms, so the best time reads "1:05." with "43" apart. Hundredths
    // are cut, not rounded: 756 ms gives 75. Hours are dropped: 3723456 ms is 1 h 2 min 3 s and
    // shows as 2 minutes 3 seconds.
    for (const Case& c : {Case{65430, "1:05.", "43", "1m 5s"}, Case{5000, "0:05.", "00", "0m 5s"},
                          Case{60000, "1:00.", "00", "1m 0s"}, Case{0, "0:00.", "00", "0m 0s"},
                          Case{8756, "0:08.", "75", "0m 8s"}, Case{3723456, "2:03.", "45", "2m 3s"}}) {
        std::string ms;
        EXPECT_EQ(BestTimeStat::FormattedTime(c.ms, ms), c.best) << c.ms;
        EXPECT_EQ(ms, c.hundredths) << c.ms;
        // The cap of 4000000 lies above the longest case, so none of these comes out empty because
        // of it.
        EXPECT_EQ(LatestTimeStat::FormattedTime(c.ms, 4000000), c.latest) << c.ms;
    }
    EXPECT_EQ(LatestTimeStat::FormattedTime(599999, 599999), "");  // at the cap: empty
}

class ScoreboardLabelsTest : public ResultsTest {
public:
    // Puts the label on a root node in a scene of its own, named after it, so labels need not
    // share a parent with the component that writes to them.
    tw::Text* Label(const char* name) {
        return world.CreateScene(name, 2).CreateRoot(name)->AddComponent<tw::Text>();
    }
};

TEST_F(ScoreboardLabelsTest, TheTimeLabelsFollowTheNeedleAndTheWins) {
    auto* best = root->CreateChild("Best")->AddComponent<BestTimeStat>();
    best->TextA = Label("A");
    best->TextB = Label("B");
    tw::Text* latestText = Label("Latest");
    auto* latest = latestText->GetNode()->AddComponent<LatestTimeStat>();
    // Old text is put in first, so that the empty string after Boot proves a clearing and not just
    // a fresh label.
    best->TextA->SetText("stale");
    Boot(best, latest);
    EXPECT_EQ(best->TextA->GetText(), "");  // cleared at start

    // No label is called directly here: reporting the win is enough to refresh them.
    reporter->LevelCompleted(1, 65430);
    EXPECT_EQ(best->TextA->GetText(), "1:05.");
    EXPECT_EQ(best->TextB->GetText(), "43");
    EXPECT_EQ(latestText->GetText(), "1m 5s");
    reporter->LevelCompleted(1, 70000);  // slower: the best stays, the latest shows the run
    EXPECT_EQ(best->TextA->GetText(), "1:05.");
    EXPECT_EQ(latestText->GetText(), "1m 10s");

    scroller->NearestLevelHasChanged.Raise(2);  // never finished: empty best, "_" latest
    EXPECT_EQ(best->TextA->GetText(), "");
    EXPECT_EQ(best->TextB->GetText(), "");
    EXPECT_EQ(latestText->GetText(), "_");
    // The carousel last announced level 2, yet the best label now shows level 0's time, so a win
    // refreshes the labels for the level that was won.
    reporter->LevelCompleted(0, 8756);  // the first level's latest label stays empty
    EXPECT_EQ(latestText->GetText(), "");
    EXPECT_EQ(best->TextA->GetText(), "0:08.");

    // The cap equals level 0's best lap of 8756 exactly, which shows that the limit itself already
    // counts as none.
    best->Cap = 8756;  // a best lap at the cap counts as none
    best->UpdateText(0);
    EXPECT_EQ(best->TextA->GetText(), "");

    auto* stat = Label("Stat")->GetNode()->AddComponent<StatLabel>();
    stat->SetTime(60000);
    EXPECT_EQ(stat->GetComponent<tw::Text>()->GetText(), "1m 0s");
    stat->DisableText();
    EXPECT_EQ(stat->GetComponent<tw::Text>()->GetText(), "");
}

TEST_F(ScoreboardLabelsTest, TheFlagIsUpForBeatenLevelsAndTheBadgesDotMarksANewWin) {
    tw::Node* flagNode = root->CreateChild("Flag");
    auto* flag = flagNode->AddComponent<FlagDisplay>();
    flag->ForegroundCanvas = flagNode->AddComponent<tw::Image>();
    tw::Node* grid = root->CreateChild("Badges");
    grid->AddComponent<tw::Canvas>();
    auto* badges = grid->AddComponent<BrassOwl::MenuUI::SetGridSettings>();
    for (int i = 0; i < 3; ++i) {
        badges->Badges.push_back(grid->CreateChild("Badge")->AddComponent<tw::Image>());
        badges->Outlines.push_back(grid->CreateChild("Outline")->AddComponent<tw::Image>());
    }
    badges->NotificationDot = grid->CreateChild("Dot")->AddComponent<tw::Image>();
    // Switched off before Boot, so that the dot can only be lit by the win reported below.
    badges->NotificationDot->SetEnabled(false);
    Boot(flag, badges);

    scroller->NearestLevelHasChanged.Raise(1);
    EXPECT_EQ(flag->ForegroundCanvas->GetAlpha(), 0.0f);
    reporter->LevelCompleted(1, 40000);
    EXPECT_EQ(flag->ForegroundCanvas->GetAlpha(), 1.0f);
    EXPECT_TRUE(badges->NotificationDot->Enabled());

    badges->Show();
    EXPECT_FALSE(badges->NotificationDot->Enabled());
    // Badges are indexed by level. Only level 1 has been won, so badge 1 and its outline are on
    // while badge 0 stays off.
    EXPECT_FALSE(badges->Badges[0]->Enabled());
    EXPECT_TRUE(badges->Badges[1]->Enabled());
    EXPECT_TRUE(badges->Outlines[1]->Enabled());
    // Faster than the 40000 before, but the level was already beaten, and a better time alone does
    // not light the dot.
    reporter->LevelCompleted(1, 30000);  // not a new win: the dot stays off
    EXPECT_FALSE(badges->NotificationDot->Enabled());

    scroller->NearestLevelHasChanged.Raise(0);
    EXPECT_EQ(flag->ForegroundCanvas->GetAlpha(), 0.0f);
    // Level 0 was the last one announced and its flag is down. Targeting groove 1 lets the next
    // refresh show that the target is what counts after a state change.
    scroller->TargetGroove(1);
    states->StateChanged.Raise();  // every state change refreshes for the carousel's target
    EXPECT_EQ(flag->ForegroundCanvas->GetAlpha(), 1.0f);
}

TEST_F(ScoreboardLabelsTest, TheScoreboardStandsBesideTheGoalWithALineThatGrowsWithCentredness) {
    auto* finder = root->AddComponent<SceneCoreFinder>();
    hub->SceneCoreFinder = finder;
    tw::Node* level = world.CreateScene("level", 4).CreateRoot("Level");
    level->SetActive(false);
    auto* levelHub = level->AddComponent<SceneCore>();
    tw::Node* goal = level->CreateChild("Goal");
    goal->SetLocalPosition({0.4f, 0.05f, 0.01f});
    levelHub->EndGoal = goal;
    // The list is indexed by level. Only slot 1 is filled, so level 0 stands for one that is not
    // loaded.
    finder->PresentSceneCores.resize(3);
    finder->PresentSceneCores[1] = levelHub;

    tw::Node* board = world.CreateScene("board", 1).CreateRoot("Scoreboard");
    auto* canvas = board->AddComponent<tw::Canvas>();
    auto* line = board->AddComponent<tw::LineRenderer>();
    auto* drawer = board->AddComponent<DrawLineToEndGoal>();
    drawer->CameraFocusEase = focus;
    drawer->Width = 0.003f;
    auto* placer = board->AddComponent<ScoreboardCanvas>();
    tw::Node* contents = board->CreateChild("Contents");
    contents->SetLocalPosition({0.0f, 0.2f, 0.0f});
    placer->Contents = contents;
    Boot(drawer, placer);
    EXPECT_EQ(line->StartWidth, 0.0f);  // invisible until placed
    // Turned off by hand, so that the next check proves the placer turns the canvas on even when
    // it has no goal to stand beside.
    canvas->SetEnabled(false);

    scroller->NearestLevelHasChanged.Raise(0);  // not loaded: stays, but shows
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(board->Position(), glm::vec3(0.0f));
    EXPECT_FALSE(drawer->LineDrawn());

    scroller->NearestLevelHasChanged.Raise(1);
    // The board takes x and z from the goal but keeps its own height of 0, not the goal's 0.05.
    EXPECT_EQ(board->Position(), glm::vec3(0.4f, 0.0f, 0.01f));
    EXPECT_EQ(line->StartWidth, 0.003f);
    scroller->AbsCentredness = 0.5f;
    focus->T = 1.0f;
    drawer->CoreLateUpdate();
    EXPECT_EQ(line->GetPosition(0), glm::vec3(0.4f, 0.05f, 0.01f));
    const glm::vec3 halfway = line->GetPosition(1);
    // The goal is at y 0.05 and the contents are at 0.2, so at centredness 0.5 the end lies at
    // 0.05 + 0.5 × 0.15 = 0.125.
    EXPECT_FLOAT_EQ(halfway.y, 0.125f);  // from the goal halfway up to the contents
    focus->T = 0.0f;                     // a focused level: the line shrinks back into the goal
    drawer->CoreLateUpdate();
    EXPECT_EQ(line->GetPosition(1), line->GetPosition(0));
}

}  // namespace
}  // namespace tw::test::results_ui
