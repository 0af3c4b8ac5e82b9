/*
 * Checks the replay of a finished run on the scoreboard: a clock scales in, its needle winds by
 * the lap time, notches hide as it passes them, and newly won stars then appear with their sounds
 * before the pop-up is reported safe. The tests report a win to the reporter and play frames in
 * which the display's update runs before the world's frame. Sounds are collected by the recording
 * prompter and pop-up signals by a counter, so the tests can measure the time between steps.
 * Swiping to another level in the middle must end the replay without either leftover stars or a
 * pop-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ResultsFixture.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/AnimationParts.h"
#include "ui/ThreeStarDisplay.h"

namespace tw::test::results_ui {
namespace {

// The star animation as a scoreboard author would make it: "wait" holds the stars, "ping" shows them
// one by one with PingSound(1..3) at 0.1 s steps and FinishedAnim at 0.4 s.
struct StarAnimation {
    tw::AnimatorController controller;
    StarAnimation() {
        controller.SourcePath = "star animation";
        const int wait = controller.AddParameter("wait", tw::AnimatorParameterType::Trigger);
        const int ping = controller.AddParameter("ping", tw::AnimatorParameterType::Trigger);
        // Idle has no clip. It is the state the tests look for when no star animation should be
        // running.
        const int idle = controller.AddState("Idle", nullptr);
        const int hold = controller.AddState("Wait", Clip(1.0f, true, {}));
        // The events lie inside the 0.5 s clip, and FinishedAnim comes after the last PingSound,
        // so the end is reported once the stars have had their turn.
        const int show = controller.AddState("Ping", Clip(0.5f, false,
                                                          {{0.1f, "PingSound", 1},
                                                           {0.2f, "PingSound", 2},
                                                           {0.3f, "PingSound", 3},
                                                           {0.4f, "FinishedAnim", nullptr}}));
        // A run goes from Idle to Wait on "wait", to Ping on "ping", and back to Idle without a
        // trigger. "ping" leads on only from Wait, so the stars must be held back before they can
        // be shown.
        controller.Transitions.push_back(Go(idle, hold, {{wait, tw::AnimatorConditionMode::If, 0}}));
        controller.Transitions.push_back(Go(hold, show, {{ping, tw::AnimatorConditionMode::If, 0}}));
        controller.Transitions.push_back(Go(show, idle, {}, true));
    }
};

class ThreeStarDisplayTest : public ResultsTest {
public:
    ThreeStarDisplayTest() {
        tw::Node* board = world.CreateScene("board", 1).CreateRoot("Scoreboard");
        animator = board->AddComponent<tw::Animator>();
        animator->SetController(&stars.controller);
        display = board->AddComponent<ThreeStarDisplay>();
        // One turn per second, which lets the tests read turns as seconds.
        display->AnimSpeed = 1.0f;
        display->CameraFocus = focus;
        display->ClockFace = board->CreateChild("Clock")->AddComponent<tw::RectTransform>();
        display->_needle =
            display->ClockFace->GetNode()->CreateChild("Needle")->AddComponent<tw::RectTransform>();
        // The lists run in parallel: index i is the same star in each of them. The notch with
        // index 2 belongs to gold and the one with index 1 to silver.
        for (int i = 0; i < 3; ++i) {
            display->Notches.push_back(board->CreateChild("Notch")->AddComponent<tw::RectTransform>());
            tw::Node* star = board->CreateChild("Star");
            display->Anchors.push_back(star->AddComponent<tw::RectTransform>());
            display->StarRects.push_back(star->CreateChild("BG")->AddComponent<tw::RectTransform>());
            display->StarBGs.push_back(display->StarRects.back()->GetNode()->AddComponent<tw::Image>());
            tw::Node* fg = star->CreateChild("FG");
            display->StarFGRects.push_back(fg->AddComponent<tw::RectTransform>());
            display->StarFills.push_back(fg->AddComponent<tw::Image>());
        }
        // Subscribed before Boot, so that a signal sent during the start phases would be counted
        // as well.
        display->SafeToShowPopup.Subscribe(this, [this] { ++popups; });
        Boot(display);
    }

    // Frames with the display's own frame update, as the core driver gives it.
    void Play(float seconds) {
        Run(seconds, [this] { display->CoreUpdate(); });
    }
    // A star counts as filled when its foreground is more than half opaque, so the background
    // images do not matter here.
    int FilledStars() const {
        int n = 0;
        for (const auto& fill : display->StarFills)
            n += fill->GetAlpha() > 0.5f ? 1 : 0;
        return n;
    }
    bool NotchShown(size_t i) const { return display->Notches[i]->GetNode()->LocalScale().x > 0.5f; }
    // Plays frames until `done` holds (at most `limit` seconds); the seconds it took.
    template <class Done>
    float PlayUntil(Done done, float limit = 10.0f) {
        // Time is counted in whole frames of 0.02 s, so a result can be up to one frame late. If
        // the condition is not met, the loop gives up at about the limit and returns that time
        // without failing, so callers have to check the outcome themselves.
        float t = 0.0f;
        while (!done() && t < limit) {
            Play(kFrame);
            t += kFrame;
        }
        return t;
    }

    StarAnimation stars;
    tw::Animator* animator = nullptr;
    ThreeStarDisplay* display = nullptr;
    int popups = 0;
};

TEST(ThreeStarDisplayTurns, OneTurnPerGoldTimeThenOneUpToSilverAtMostTwo) {
    struct Case {
        int lap, gold, silver;
        float turns;
    };
    // Up to gold the result is lap / gold: 30000 / 40000 = 0.75. Between gold and silver it is 1
    // plus the share of that gap: 50000 gives 1 + 10000 / 20000 = 1.5. From silver on it stays at
    // 2, as 48000 and 90000 show.
    for (const Case& c :
         {Case{30000, 40000, 60000, 0.75f}, Case{50000, 40000, 60000, 1.5f}, Case{70000, 40000, 60000, 2.0f},
          Case{18000, 36000, 48000, 0.5f}, Case{36000, 36000, 48000, 1.0f}, Case{42000, 36000, 48000, 1.5f},
          Case{48000, 36000, 48000, 2.0f}, Case{90000, 36000, 48000, 2.0f}, Case{0, 36000, 48000, 0.0f}})
        EXPECT_FLOAT_EQ(ThreeStarDisplay::Turns(c.lap, c.gold, c.silver), c.turns) << c.lap;
}

TEST_F(ThreeStarDisplayTest, AWinIsReplayedOnTheClockAndItsNewStarsSoundOncePerStar) {
    display->CoreUpdate();
    EXPECT_EQ(display->ClockFace->GetNode()->LocalScale().x, 0.0f);  // hidden outside a replay

    reporter->LevelCompleted(0, 50000);  // 1.5 turns, 2 stars, new
    Play(0.78f);
    EXPECT_EQ(display->ClockScale, 0.0f);  // waits for the camera to return to the row
    const float fade = PlayUntil([&] { return sounds->Count("loop on") > 0; });
    EXPECT_NEAR(fade, 0.42f, 0.05f);  // scaled in over 0.4 s, then the winding starts
    EXPECT_EQ(display->ClockScale, 1.0f);
    EXPECT_TRUE(NotchShown(0) && NotchShown(1) && NotchShown(2));

    // The lap is slower than gold but not slower than silver, so the needle passes the gold notch
    // and stops before the silver one.
    PlayUntil([&] { return display->turnsMade >= 1.0f; });  // a full turn: the gold notch hides
    EXPECT_FALSE(NotchShown(2));
    EXPECT_TRUE(NotchShown(1));
    EXPECT_EQ(sounds->Count(AudioPaths::ClockEnd), 0u);
    const float wind = PlayUntil([&] { return sounds->Count(AudioPaths::ClockEnd) > 0; });
    // Of the 1.5 turns one is already made, which leaves half a turn, or 0.5 s.
    EXPECT_NEAR(wind, 0.5f, 0.05f);  // at one turn per second
    EXPECT_EQ(sounds->Count("loop off"), 1u);
    EXPECT_EQ(sounds->Count("event:/SFX/UI/LevelComplete/LevelCompleteClockEnd"), 1u);
    // A frame moves the needle by 0.02 turns, so the tolerance is just over one frame.
    EXPECT_NEAR(display->turnsMade, 1.5f, 0.021f);
    // The needle turns towards negative angles: 1.5 × -360 = -540. One frame is 7.2 degrees, which
    // the margin covers.
    EXPECT_NEAR(display->Angle.z, -540.0f, 7.6f);
    EXPECT_TRUE(NotchShown(1));
    EXPECT_EQ(FilledStars(), 2);

    Play(1.5f);  // the clock scales out; the star animation pings, then the pop-up is safe once
    EXPECT_EQ(display->ClockScale, 0.0f);
    EXPECT_EQ(sounds->Count("event:/SFX/UI/LevelComplete/StarAppear/Star1Appear"), 1u);
    EXPECT_EQ(sounds->Count("event:/SFX/UI/LevelComplete/StarAppear/Star2Appear"), 1u);
    EXPECT_EQ(sounds->Count("event:/SFX/UI/LevelComplete/StarAppear/Star3Appear"), 0u);  // a 2-star run
    EXPECT_EQ(popups, 1);
    // Further frames with nothing new to show prove that the signal is not repeated.
    Play(2.0f);
    EXPECT_EQ(popups, 1);
}

TEST_F(ThreeStarDisplayTest, TwoFullTurnsHideBothNotchesAndLeaveTheNeedleAtMinus720) {
    reporter->LevelCompleted(0, 70000);  // past silver: 2 turns, 1 star
    PlayUntil([&] { return sounds->Count(AudioPaths::ClockEnd) > 0; });
    EXPECT_FALSE(NotchShown(2));
    EXPECT_FALSE(NotchShown(1));
    EXPECT_TRUE(NotchShown(0));
    EXPECT_NEAR(display->Angle.z, -720.0f, 7.3f);
    // The star has been won, but its sound belongs to the star animation, which comes after the
    // needle has stopped.
    EXPECT_EQ(sounds->Count("event:/SFX/UI/LevelComplete/StarAppear/Star1Appear"), 0u);  // not yet
    PlayUntil([&] { return popups > 0; });
    EXPECT_EQ(sounds->CountStars(), 1u);
}

TEST_F(ThreeStarDisplayTest, ARunWithoutNewStarsIsSafeHalfASecondAfterTheNeedleStops) {
    // The old lap is written straight into the record, so the reporter is activated again to read
    // the star counts from it. Without that, the three stars of the next run would count as new.
    Record().LevelLaps[0] = 30000;  // already gold
    reporter->Activate();
    reporter->LevelCompleted(0, 30000);  // 0.75 turns, no new stars
    PlayUntil([&] { return sounds->Count(AudioPaths::ClockEnd) > 0; });
    EXPECT_NEAR(display->turnsMade, 0.75f, 0.021f);
    EXPECT_TRUE(NotchShown(2));
    EXPECT_EQ(popups, 0);
    EXPECT_NEAR(PlayUntil([&] { return popups > 0; }), 0.5f, 0.03f);
    EXPECT_EQ(FilledStars(), 3);
    EXPECT_EQ(sounds->CountStars(), 0u);
    EXPECT_TRUE(animator->IsInState("Idle"));  // no star animation
    Play(2.0f);
    EXPECT_EQ(popups, 1);
}

TEST_F(ThreeStarDisplayTest, SwipingAwayMidReplayStopsItAndShowsTheNewLevel) {
    // Level 1 has gold at 36 s and silver at 48 s, so a lap of 40 s is worth two stars.
    Record().LevelLaps[1] = 40000;  // level 1 holds 2 stars
    reporter->Activate();
    reporter->LevelCompleted(0, 50000);
    // 0.8 s of waiting, 0.42 s of scaling in and 0.5 s of winding: the needle is about a third of
    // the way through its 1.5 turns.
    Play(0.8f + 0.42f + 0.5f);  // winding
    ASSERT_EQ(sounds->Count("loop on"), 1u);
    EXPECT_TRUE(animator->IsInState("Wait"));

    scroller->NearestLevelHasChanged.Raise(1);
    EXPECT_EQ(display->ClockScale, 0.0f);
    EXPECT_EQ(sounds->played.back(), "loop off");
    EXPECT_EQ(FilledStars(), 2);
    // Longer than the rest of the replay would have taken, so a replay still running would show up
    // in the checks below.
    Play(4.0f);
    EXPECT_EQ(sounds->Count(AudioPaths::ClockEnd), 0u);
    EXPECT_EQ(sounds->CountStars(), 0u);
    EXPECT_EQ(popups, 0);
    EXPECT_TRUE(animator->IsInState("Idle"));  // the stars are not left held back
    display->CoreUpdate();
    EXPECT_EQ(display->ClockFace->GetNode()->LocalScale().x, 0.0f);

    // 30 s beats the gold time of 36 s, which adds a third star to the two held and brings a
    // pop-up again.
    reporter->LevelCompleted(1, 30000);  // the next win replays in full
    Play(5.0f);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(FilledStars(), 3);
}

TEST_F(ThreeStarDisplayTest, TheScoreboardGrowsInWithCentrednessAndTheRowView) {
    // Straight curves keep the sums simple. Centredness 0.5 times the eased glide of 0.5 gives c =
    // 0.25, and the scale curve, rising to 2, turns that into 0.5.
    display->FocusEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    display->StarBGScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 2);
    display->StarBGAlphaEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    // Set by hand in place of a replay. The clock face then shows 0.5 × 0.5 = 0.25.
    display->ClockScale = 0.5f;
    scroller->AbsCentredness = 0.5f;
    focus->T = 0.5f;  // halfway through the camera's glide: c = 0.25
    display->CoreUpdate();
    EXPECT_FLOAT_EQ(display->ClockFace->GetNode()->LocalScale().x, 0.25f);  // 2 c × ClockScale
    EXPECT_FLOAT_EQ(display->Anchors[2]->AnchoredPosition.y, 47.5f);        // 95 × 2 c
    EXPECT_FLOAT_EQ(display->StarBGs[0]->GetAlpha(), 0.25f);
}

}  // namespace
}  // namespace tw::test::results_ui
