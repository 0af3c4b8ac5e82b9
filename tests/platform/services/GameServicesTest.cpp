/*
 * Runs the game services against a temporary folder and a world whose clock advances a fixed 0.1 s
 * a frame, so the delay before an answer becomes a count of frames. Requests return at once and
 * answer through a callback during a later frame; the helpers make a request, run enough frames
 * and hand back what the callback received. Writes take a further step, since a writer must put
 * them on disk before they are answered. Most saved game requests need a sign-in first, and
 * scripted answers stand in for the folder to produce failures.
 */
#include <gtest/gtest.h>

#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"
#include "support/TempFolder.h"

namespace {

using tw::GameServices;
using tw::SavedGame;
using tw::ScriptedAnswer;
using tw::SignInOutcome;
using tw::test::TempFolder;

// What an open request answered. The flag tells an answer with an empty error, which means
// success, from no answer at all.
struct Opened {
    bool answered = false;
    SavedGame game;
    std::string error;
};
struct Read {
    bool answered = false;
    std::string text;
    std::string error;
};

class GameServicesTest : public ::testing::Test {
protected:
    // With 0.1 s a frame and a delay of 0.25 s, an answer is due in the third frame: 0.1 and 0.2
    // fall short, 0.3 passes it. The helpers' Frames(3) rests on these two numbers.
    GameServicesTest() {
        world.Time().SetFixedFrameTime(0.1f);
        services = std::make_unique<GameServices>(
            world,
            tw::GameServicesSettings{temp / "cloud", temp / "data", 0.25f, SignInOutcome::Succeed, 0.0f});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    void SignedIn() {
        services->SignIn();
        Frames(3);
        ASSERT_TRUE(services->IsAuthenticated());
    }
    Opened Open(const std::string& name) {
        Opened out;
        // The callback writes to a local by reference, so it has to run before this function
        // returns. A longer delay in the settings needs more frames here.
        services->OpenWithAutomaticConflictResolution(name, [&out](SavedGame g, std::string e) {
            out = {true, std::move(g), std::move(e)};
        });
        Frames(3);
        EXPECT_TRUE(out.answered);
        return out;
    }
    Read ReadBack(const SavedGame& game) {
        Read out;
        services->ReadData(game, [&out](SavedGame, std::vector<uint8_t> d, std::string e) {
            out = {true, std::string(d.begin(), d.end()), std::move(e)};
        });
        Frames(3);
        EXPECT_TRUE(out.answered);
        return out;
    }
    std::string Write(const SavedGame& game, const std::string& text) {
        // Preset to a text of its own, because an empty string means success and a callback that
        // never ran must not look like one.
        std::string error = "no answer";
        services->WriteData(game, std::vector<uint8_t>(text.begin(), text.end()),
                            [&error](SavedGame, std::string e) { error = std::move(e); });
        Frames(3);  // the request is answered by queueing the write...
        services->Flush();
        Frames(1);  // ...and the answer comes in the frame after it is on disk
        return error;
    }

    // The order matters: the services use the world and the folder, so they are declared last and
    // destroyed first.
    TempFolder temp;
    tw::World world;
    std::unique_ptr<GameServices> services;
};

TEST_F(GameServicesTest, AnswersComeOnceAfterTheDelayNeverInsideTheRequest) {
    int succeeded = 0;
    services->UserLoginSucceeded.Subscribe(this, [&succeeded] { ++succeeded; });
    services->SignIn();
    EXPECT_EQ(succeeded, 0);
    Frames(2);  // 0.2 s of game time
    EXPECT_EQ(succeeded, 0);
    Frames(1);  // 0.3 s
    EXPECT_EQ(succeeded, 1);
    Frames(10);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(services->PendingAnswers(), 0u);
    EXPECT_EQ(GameServices::Current(), services.get());
}

TEST_F(GameServicesTest, SignInOutcomes) {
    // One row for each way a sign-in can go: the outcome, the delay before the services are ready,
    // and what must be seen after ten frames, which is one second.
    struct Case {
        SignInOutcome outcome;
        float readyDelay;
        int succeeded, failed;
        bool initialisedAfter1s;
    };
    for (const Case& c :
         {Case{SignInOutcome::Succeed, 0.0f, 1, 0, true}, Case{SignInOutcome::Succeed, 5.0f, 1, 0, false},
          Case{SignInOutcome::Succeed, -1.0f, 1, 0, false}, Case{SignInOutcome::Fail, 0.0f, 0, 1, false},
          Case{SignInOutcome::Silent, 0.0f, 0, 0, false}}) {
        tw::World w;
        w.Time().SetFixedFrameTime(0.1f);
        // The answer delay is zero here, so the ready delay alone decides when the services count
        // as initialised.
        GameServices s(w, {temp / "cloud", temp / "data", 0.0f, c.outcome, c.readyDelay});
        int succeeded = 0, failed = 0;
        s.UserLoginSucceeded.Subscribe(this, [&] { ++succeeded; });
        s.UserLoginFailed.Subscribe(this, [&] { ++failed; });
        s.SignIn();
        for (int i = 0; i < 10; ++i)
            w.Frame(0.0);
        EXPECT_EQ(succeeded, c.succeeded);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(s.IsInitialized(), c.initialisedAfter1s);
        EXPECT_EQ(s.IsAuthenticated(), c.succeeded == 1);
        // Only the 5 s row gets here: 10 frames and 50 more make 6 s, past its delay. A negative
        // delay is not waited for.
        if (c.readyDelay > 0.0f) {
            for (int i = 0; i < 50; ++i)
                w.Frame(0.0);
            EXPECT_TRUE(s.IsInitialized());
        }
    }
}

TEST_F(GameServicesTest, ASavedGameIsAFileInTheCloudFolder) {
    SignedIn();
    Opened opened = Open("BO_Trundleworks_SaveData");
    ASSERT_EQ(opened.error, "");
    EXPECT_TRUE(opened.game.IsOpen());
    EXPECT_EQ(opened.game.Name(), "BO_Trundleworks_SaveData");

    // Never written: 0 bytes, no error.
    Read empty = ReadBack(opened.game);
    EXPECT_EQ(empty.error, "");
    EXPECT_EQ(empty.text, "");

    EXPECT_EQ(Write(opened.game, "{\"Coins\":1}"), "");
    EXPECT_EQ(TempFolder::ReadFile(temp / "cloud" / "BO_Trundleworks_SaveData"), "{\"Coins\":1}");
    // A write commits and closes the handle it was given.
    EXPECT_FALSE(opened.game.IsOpen());
    // The handle the test still holds was closed by the write, although Write took it as const, so
    // reading or writing again needs a new open.
    EXPECT_EQ(ReadBack(opened.game).error, "saved game is not open");
    EXPECT_EQ(Write(opened.game, "x"), "saved game is not open");

    Opened again = Open("BO_Trundleworks_SaveData");
    EXPECT_EQ(ReadBack(again.game).text, "{\"Coins\":1}");
    services->CloseOpenSavedGames();
    EXPECT_FALSE(again.game.IsOpen());

    Open("Second");
    std::vector<std::string> names;
    services->FetchAllSavedGames([&names](std::vector<SavedGame> games, std::string error) {
        EXPECT_EQ(error, "");
        for (const auto& g : games)
            names.push_back(g.Name());
    });
    Frames(3);
    EXPECT_EQ(names, std::vector<std::string>{"BO_Trundleworks_SaveData"});  // "Second" was never written

    // The handle was closed just above; a delete accepts it all the same.
    services->Delete(again.game);
    Frames(3);
    // A listing after the delete does not see the file; the disk has lost it once the writer is flushed.
    services->FetchAllSavedGames([&names](std::vector<SavedGame> games, std::string) {
        names.clear();
        for (const auto& g : games)
            names.push_back(g.Name());
    });
    Frames(3);
    EXPECT_TRUE(names.empty());
    // Up to here the removal may still be waiting for the writer, so the disk is looked at only
    // after the flush.
    services->Flush();
    EXPECT_FALSE(std::filesystem::exists(temp / "cloud" / "BO_Trundleworks_SaveData"));
}

TEST_F(GameServicesTest, RequestsFailWithoutSignInOrWithANameThatLeavesTheFolder) {
    EXPECT_EQ(Open("BO_Trundleworks_SaveData").error, "not signed in");
    SignedIn();
    for (const char* bad : {"../escape", "a/b", "..", ".hidden", ""}) {
        Opened o = Open(bad);
        EXPECT_FALSE(o.error.empty()) << bad;
        EXPECT_FALSE(o.game.IsOpen());
    }
    // Where "../escape" would have landed, one level above the cloud folder.
    EXPECT_FALSE(std::filesystem::exists(temp / "escape"));
}

TEST_F(GameServicesTest, ScriptedAnswersAreUsedInOrderThenTheFolderAgain) {
    SignedIn();
    // A scripted answer serves one request: the first open fails with it and the next goes to the
    // folder.
    services->ScriptOpen({"network down"});
    EXPECT_EQ(Open("G").error, "network down");
    Opened o = Open("G");
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(Write(o.game, "data"), "");
    o = Open("G");

    // No error but no data either, though the file holds "data": the read after both scripted ones
    // shows that the file itself was fine.
    services->ScriptRead({"", true});
    services->ScriptRead({"read failed"});
    Read a = ReadBack(o.game);
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(ReadBack(o.game).error, "read failed");
    EXPECT_EQ(ReadBack(o.game).text, "data");

    services->ScriptWrite({"quota"});
    EXPECT_EQ(Write(o.game, "lost"), "quota");
    // Unlike a write that succeeds, a refused one leaves the handle open, so the caller can try
    // again with it.
    EXPECT_TRUE(o.game.IsOpen());
    EXPECT_EQ(TempFolder::ReadFile(temp / "cloud" / "G"), "data");

    // The disk's own failure is the answer too, once the writer has tried.
    std::filesystem::create_directory(temp / "cloud" / "Blocked");
    // A folder occupies the name the saved game's file would take, so the write cannot succeed and
    // must not be answered with an empty error.
    EXPECT_NE(Write(Open("Blocked").game, "data"), "");

    services->ScriptFetch({"listing failed"});
    std::string fetchError;
    services->FetchAllSavedGames([&](std::vector<SavedGame>, std::string e) { fetchError = e; });
    Frames(3);
    EXPECT_EQ(fetchError, "listing failed");
}

TEST_F(GameServicesTest, AchievementsAreRecordedOnceInTheDataFolder) {
    tw::LogCapture log;
    services->UnlockAchievement("2 Stars");
    EXPECT_FALSE(services->IsUnlocked("2 Stars"));  // not signed in
    SignedIn();
    services->UnlockAchievement("2 Stars");
    // Quotes in the name check that it survives being stored and read back by the second instance
    // below.
    services->UnlockAchievement("Level \"1\"");
    services->UnlockAchievement("2 Stars");
    // The repeated unlock adds no entry, and the list keeps the order of unlocking.
    EXPECT_EQ(services->UnlockedAchievements(), (std::vector<std::string>{"2 Stars", "Level \"1\""}));

    services->Flush();
    tw::World w;
    // A second instance on the same data folder knows the achievements without signing in, so they
    // come from disk; hence the flush before it is built.
    GameServices later(w, {temp / "cloud", temp / "data", 0.0f, SignInOutcome::Succeed, 0.0f});
    EXPECT_TRUE(later.IsUnlocked("2 Stars"));
    EXPECT_TRUE(later.IsUnlocked("Level \"1\""));

    int shown = 0;
    later.ShowAchievementsRequested.Subscribe(this, [&shown] { ++shown; });
    later.ShowAchievementsScreen();
    EXPECT_EQ(shown, 1);
}

}  // namespace
