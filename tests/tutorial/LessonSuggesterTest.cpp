/*
 * Runs the checkpoint, ingame, coin and carousel suggesters against the teacher, panel and saved
 * record that TutorialCore builds. Entering a TriggerZone reaches the checkpoints on its node, and
 * through them the suggesters, which either teach a lesson or record it as learned. The results
 * are read back as the tip on the panel, the learned flags and the number of saves. The carousel's
 * suggester is driven by raised events and state changes instead. Fields are filled first and
 * phases are called afterwards, both by hand.
 */
#include <gtest/gtest.h>

#include "level/TriggerZone.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "tutorial/CarouselLessonSuggester.h"
#include "tutorial/LessonControls.h"
#include "tutorial/LessonOperator.h"
#include "tutorial/TutorialCheckpoint.h"
#include "tutorial/TutorialFixture.h"

namespace {

using Marker = LessonSuggester::CheckpointMarker;
using tw::test::tutorial::TutorialCore;

// Checkpoints of a tutorial level beside the core: each a zone with its suggester, prepared and
// activated by hand as the level hub would.
struct Checkpoints : TutorialCore {
    tw::Scene& level = world.CreateScene("tutorial", 2);

    // With Completed set, hitting the checkpoint records the lesson; without it, the lesson is
    // suggested. Only LessonControls is given that flag, so passing completed for another S has no
    // effect. The fields are filled before Prepare runs.
    template <class S = LessonControls>
    S* Suggester(Marker lesson, bool completed = false, bool destroy = false, bool wired = true) {
        tw::Node* node = level.CreateRoot("Checkpoint");
        S* s = node->AddComponent<S>();
        s->Lesson = lesson;
        s->DestroyOnceLearned = destroy;
        if constexpr (std::is_same_v<S, LessonControls>) s->Completed = completed;
        if (wired) s->GameCore = hub;
        s->Prepare();
        return s;
    }
    // Puts one TutorialCheckpoint per lesson on the zone's own node, in list order. A checkpoint
    // is handed only its lesson, so the shared node is what ties it to the zone.
    TriggerZone* Zone(std::initializer_list<LessonControls*> lessons) {
        tw::Node* node = level.CreateRoot("Zone");
        TriggerZone* zone = node->AddComponent<TriggerZone>();
        for (LessonControls* lesson : lessons) {
            auto* checkpoint = node->AddComponent<TutorialCheckpoint>();
            checkpoint->LessonControls = lesson;
            checkpoint->Prepare();
            checkpoint->Activate();
        }
        return zone;
    }
};

TEST(TutorialCheckpoint, SuggestsWhereALessonBeginsAndRecordsWhereItIsDone) {
    Checkpoints game;
    TriggerZone* start = game.Zone({game.Suggester(Marker::Tap)});
    // The list order decides which tip stays: release is suggested first, then hold replaces it on
    // the one-tip panel, leaving 1. Once hold is learned its suggestion does nothing, so the same
    // zone leaves 2.
    TriggerZone* cup = game.Zone(
        {game.Suggester(Marker::Tap, true), game.Suggester(Marker::Release), game.Suggester(Marker::Hold)});
    TriggerZone* flight = game.Zone({game.Suggester(Marker::Hold, true)});
    TriggerZone* shelf = game.Zone({game.Suggester(Marker::Release, true)});

    start->ForcedEntry();
    EXPECT_EQ(game.Tip(), 0);
    cup->ForcedEntry();
    EXPECT_TRUE(game.Learned(0));
    EXPECT_EQ(game.Tip(), 1) << "the hold lesson takes over from the tap";
    flight->ForcedEntry();
    EXPECT_TRUE(game.Learned(1));
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);

    // A weak shot falls back into the cup: the lesson still to learn is shown again.
    cup->ForcedEntry();
    EXPECT_EQ(game.Tip(), 2);
    start->ForcedEntry();
    EXPECT_EQ(game.Tip(), 2) << "a learned lesson's checkpoint is silent";
    shelf->ForcedEntry();
    EXPECT_TRUE(game.Learned(2));
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);
    // Lessons 0, 1 and 2 are saved once each; the second entry into the cup completes the tap
    // lesson again without another save.
    EXPECT_EQ(game.saves, 3);
}

TEST(TutorialCheckpoint, AGoodFirstTryLearnsALessonThatWasNeverShown) {
    Checkpoints game;
    TriggerZone* shelf = game.Zone({game.Suggester(Marker::Release, true)});
    // Nothing was suggested before this, so recording must not depend on the lesson being on the
    // panel.
    shelf->ForcedEntry();
    EXPECT_TRUE(game.Learned(2));
    EXPECT_TRUE(game.Saved().LessonsLearned[2]);
}

TEST(LessonSuggester, DestroyOnceLearnedRemovesOnlyALearningSuggester) {
    Checkpoints game;
    LessonControls* suggest = game.Suggester(Marker::Hold, false, true);
    LessonControls* learn = game.Suggester(Marker::Hold, true, true);
    // A Ref turns false once its target is destroyed, which a raw pointer cannot show.
    const tw::Ref<LessonControls> suggestRef(suggest), learnRef(learn);
    const tw::Ref<tw::Node> node(learn->GetNode());

    suggest->HitCheckpoint();
    // A frame passes before each check so that a destruction requested during the call has had
    // time to happen.
    game.world.Frame(0.0);
    EXPECT_TRUE(suggestRef) << "suggesting keeps it";
    EXPECT_EQ(game.Tip(), 1);

    learn->HitCheckpoint();
    game.world.Frame(0.0);
    EXPECT_FALSE(learnRef);
    EXPECT_TRUE(node) << "the node stays";
    EXPECT_TRUE(game.Learned(1));
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);
}

TEST(LessonSuggester, WithoutATeacherItLogsAndNeitherShowsNorRecords) {
    Checkpoints game;
    tw::LogCapture log;
    // Only this suggester lacks the hub; the game around it has a working teacher, so an unchanged
    // tip, flag and save count show that the calls never got there.
    LessonControls* lost = game.Suggester(Marker::Tap, false, false, /*wired=*/false);
    lost->HitCheckpoint();
    lost->HaltLesson();
    lost->LessonLearned();
    EXPECT_EQ(log.CountContaining("<color=red>No tutorial manager assigned</color>"), 3u);
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);
    EXPECT_FALSE(game.Learned(0));
    EXPECT_EQ(game.saves, 0);
}

TEST(IngameLessonSuggester, SuggestsOnlyInALevelWithNoPopUpOverIt) {
    Checkpoints game;
    LessonControls* tap = game.Suggester(Marker::Tap);
    struct Case {
        const char* state;
        const char* overlay;
        bool shows;
    };
    const std::string none = game.states->NoOverlayState;
    for (const Case c : {Case{"Tutorial", nullptr, true}, Case{"InGame", nullptr, true},
                         Case{"Levels", nullptr, false}, Case{"Tutorial", "Settings", false}}) {
        // Clears the tip left by the case before; otherwise a case that shows nothing would still
        // find tip 0.
        game.panel->HideTips();
        game.states->SetState(c.state);
        game.states->SetOverlayState(c.overlay ? c.overlay : none);
        tap->SuggestLesson();
        EXPECT_EQ(game.Tip() == 0, c.shows) << c.state << " " << (c.overlay ? c.overlay : "");
    }
}

TEST(LessonOperator, TheCoinLessonIsLearnedWhenTheDispenserHasFinishedAndTheNextIsSuggested) {
    Checkpoints game;
    auto* coin = game.Suggester<LessonOperator>(Marker::Dispense);
    // The release suggester is called by the operator, and the tutorial state entered in the
    // fixture's boot allows it to show.
    coin->LessonSuggester = game.Suggester(Marker::Release);
    game.teacher->TeachLesson(4);
    EXPECT_EQ(game.Tip(), 4);
    coin->DoneDispense();
    EXPECT_TRUE(game.Learned(4));
    EXPECT_TRUE(game.Saved().LessonsLearned[4]);
    EXPECT_EQ(game.Tip(), 2);
}

// The swipe lesson on the level row: the core's suggester, the state machine and a carousel of three.
struct Row : TutorialCore {
    Row() {
        // The row hangs under the hub's node, so it belongs to the core scene and not to a level.
        tw::Node* node = world.FindObjectOfType<GameCore>()->GetNode()->CreateChild("Row");
        carousel = node->AddComponent<Scroller>();
        // The hub gets its carousel before the suggester, which is handed only the hub, is
        // activated.
        hub->Scroller = carousel;
        swipe = node->AddComponent<CarouselLessonSuggester>();
        swipe->GameCore = hub;
        swipe->Activate();
    }
    // What the carousel raises as the row is placed, moved and settles.
    void Settle() { carousel->Settled.Raise(); }
    // Raises the event only; no carousel position changes, so tests decide exactly what the
    // suggester hears.
    void MoveTo(int level) { carousel->NearestLevelHasChanged.Raise(level); }
    // Gesture 3 is the swipe, which plays in the interface tips, so Tip() would not reveal it.
    bool Showing() const { return gestures->IsPlaying(3); }

    Scroller* carousel = nullptr;
    CarouselLessonSuggester* swipe = nullptr;
};

TEST(CarouselLessonSuggester, ShowsOnTheRowPausesInALevelAndIsLearnedByASwipe) {
    Row game;
    EXPECT_FALSE(game.Showing()) << "not during the tutorial";
    game.states->GoToLevels();
    EXPECT_TRUE(game.Showing());
    game.MoveTo(2);  // the boot puts the row on the starting level: not a swipe
    EXPECT_FALSE(game.Learned(3));
    game.Settle();

    game.states->FocusOnLevel();
    EXPECT_FALSE(game.Showing()) << "interrupted while a level is played";
    // The row had settled before the level was entered, yet a move made inside the level does not
    // count.
    game.MoveTo(1);
    EXPECT_FALSE(game.Learned(3));
    game.states->GoToLevels();
    EXPECT_TRUE(game.Showing()) << "resumed back on the row";
    game.MoveTo(2);
    EXPECT_FALSE(game.Learned(3)) << "the row has not settled since";
    // That earlier settling does not carry over to this visit: the row must settle again before a
    // move is taken as a swipe.
    game.Settle();

    game.MoveTo(1);
    EXPECT_TRUE(game.Learned(3));
    EXPECT_FALSE(game.Showing());
    EXPECT_TRUE(game.Saved().LessonsLearned[3]);
    // Leaves the row and comes back, the step that showed the lesson while it was unlearned.
    game.states->StartTutorial();
    game.states->GoToLevels();
    EXPECT_FALSE(game.Showing()) << "never again";
}

}  // namespace
