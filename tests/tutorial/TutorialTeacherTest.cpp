/*
 * Tests the teacher's rule that a lesson is shown until it is learned, then saved once and kept
 * silent. Lessons are taught and completed directly on the teacher, and the effect is checked on
 * the panel, the interface gestures, the record in memory and the saved file. Restart, reset and
 * numbers out of range cover the cases where the record is replaced or does not hold the lesson.
 */
#include <gtest/gtest.h>

#include "platform/os/Log.h"
#include "tutorial/TutorialFixture.h"

namespace {

using tw::test::tutorial::TutorialCore;

TEST(TutorialTeacher, ShowsALessonUntilItIsLearnedAndSavesTheMomentItIs) {
    TutorialCore game;
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);

    game.teacher->TeachLesson(1);
    EXPECT_EQ(game.Tip(), 1);
    game.teacher->TeachLesson(0);  // the panel shows one tip at a time
    EXPECT_EQ(game.Tip(), 0);
    game.teacher->TeachLesson(1);
    EXPECT_EQ(game.Tip(), 1);
    EXPECT_EQ(game.saves, 0) << "teaching changes no record";

    game.teacher->CompletedLesson(1);
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);
    EXPECT_TRUE(game.Learned(1));
    EXPECT_EQ(game.saves, 1);
    EXPECT_TRUE(game.Saved().LessonsLearned[1]) << "written at once";
    // Lesson 0 was shown but not completed, so showing alone must leave no mark in the file.
    EXPECT_FALSE(game.Saved().LessonsLearned[0]);

    // Learned: never shown again, never saved again.
    game.teacher->TeachLesson(0);
    // Tip 0 is on the panel at this point, so any reaction to the learned lesson, showing it or
    // clearing the panel, would be noticed.
    game.teacher->TeachLesson(1);
    EXPECT_EQ(game.Tip(), 0) << "a learned lesson leaves the panel alone";
    game.teacher->CompletedLesson(1);
    EXPECT_EQ(game.saves, 1);
}

TEST(TutorialTeacher, ALearnedLessonStaysSilentAfterARestart) {
    // Lives outside the inner block because the first game's folder goes away with that game.
    tw::test::TempFolder keep;
    {
        // The first game ends before the second begins, since both set the process-wide storage
        // and level count.
        TutorialCore first;
        first.teacher->CompletedLesson(0);
        first.teacher->CompletedLesson(3);
        // Saves are written behind the frame, so without the flush the copied file could lack the
        // last lesson.
        tw::Storage::Current().Flush();
        tw::test::TempFolder::WriteFile(
            keep / "saveFile.json", tw::test::TempFolder::ReadFile(first.temp / "data" / "saveFile.json"));
    }
    TutorialCore again;
    again.stats->SetStats(std::make_shared<GameStatsData>(
        GameStatsData::FromJson(tw::test::TempFolder::ReadFile(keep / "saveFile.json")).value()));
    // The fixture's boot already activated the teacher on a blank new game, so it is activated
    // again with the loaded record in place.
    again.teacher->Activate();
    again.teacher->TeachLesson(0);
    again.teacher->TeachLesson(3);
    EXPECT_EQ(again.Tip(), ControlsTips::NoTip);
    EXPECT_FALSE(again.gestures->IsPlaying(3));
    again.teacher->TeachLesson(2);
    EXPECT_EQ(again.Tip(), 2) << "an unlearned lesson is still taught";
}

TEST(TutorialTeacher, TheSwipeLessonPlaysInTheInterfaceAndIsClearedWithEveryTip) {
    TutorialCore game;
    // An assertion that stops the test, because the lines below index up to 3.
    ASSERT_EQ(game.gestures->Anims.size(), 4u);
    EXPECT_EQ(game.gestures->Anims[3].ParameterName, "SwipeGesture");
    EXPECT_EQ(game.gestures->Anims[3].ParameterInt, 3);
    EXPECT_EQ(game.gestures->Anims[3].ParameterHash, tw::Animator::StringToHash("SwipeGesture"));

    game.teacher->TeachLesson(3);
    EXPECT_TRUE(game.gestures->IsPlaying(3));
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip) << "the level's panel is not used for the swipe";
    // Switches on a second gesture that belongs to no running lesson, to show that an interruption
    // clears all of them and not just the swipe.
    game.gestures->ToggleTip(game.gestures->Anims[1].ParameterHash, true);

    game.teacher->InterruptLesson();
    EXPECT_FALSE(game.gestures->IsPlaying(3));
    EXPECT_FALSE(game.gestures->IsPlaying(1));
    EXPECT_FALSE(game.Learned(3)) << "an interruption teaches nothing";

    game.teacher->TeachLesson(3);
    game.gestures->ToggleTip(game.gestures->Anims[0].ParameterHash, true);
    game.teacher->CompletedLesson(3);
    EXPECT_TRUE(game.Learned(3));
    EXPECT_EQ(game.saves, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(game.gestures->IsPlaying(i)) << "tip " << i;
    game.teacher->CompletedLesson(3);
    EXPECT_EQ(game.saves, 1) << "a second completion saves nothing";
}

TEST(TutorialTeacher, ResettingTheGameUnlearnsEveryLessonAndTheTeacherFollowsTheNewRecord) {
    TutorialCore game;
    game.teacher->CompletedLesson(2);
    // The reset puts a fresh record in place of the old one. A teacher still holding the old one
    // would stay silent about lesson 2, or set the flag where it is never saved.
    game.stats->ResetGame();
    EXPECT_FALSE(game.Learned(2));
    game.teacher->TeachLesson(2);
    EXPECT_EQ(game.Tip(), 2);
    game.teacher->CompletedLesson(2);
    EXPECT_TRUE(game.Saved().LessonsLearned[2]) << "recorded in the record that is saved";
}

TEST(TutorialTeacher, ALessonNumberOutsideTheRecordIsLoggedAndIgnored) {
    TutorialCore game;
    tw::LogCapture log;
    // The numbers -1 and 5 lie just outside the valid 0 to 4.
    for (const int lesson : {-1, tw::test::tutorial::kLessons}) {
        game.teacher->TeachLesson(lesson);
        game.teacher->CompletedLesson(lesson);
    }
    game.gestures->PlayTipAnim(7);
    EXPECT_EQ(game.Tip(), ControlsTips::NoTip);
    EXPECT_EQ(game.saves, 0);
    // Two numbers times two calls give four errors, and gesture 7, beyond the four that exist,
    // gives the fifth.
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 5u);
}

TEST(TutorialTeacher, ANewGameHasOneLearnedFlagPerLessonName) {
    TutorialCore game;
    // Comparing whole vectors checks the length, five, as well as each flag.
    EXPECT_EQ(game.Saved().LessonsLearned, std::vector<bool>(tw::test::tutorial::kLessons, false));
}

}  // namespace
