#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ReplayRun.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "persistence/GameStatsData.h"
#include "platform/input/Input.h"
#include "platform/os/Screen.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "platform/ui/PointerHandlers.h"
#include "replay/ReplayPlayer.h"
#include "results/CoinOperator.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryZone.h"
#include "support/GameRig.h"
#include "support/HeapUsage.h"
#include "support/TempFolder.h"

// One more than a multiple of the level count: the first and the last run play the same level with the
// same neighbours loaded, so their heaps compare like with like.
#ifndef TW_SOAK_RUNS
#define TW_SOAK_RUNS 202
#endif

namespace {

using tw::test::GameRig;
using tw::test::TempFolder;

constexpr int kFps = 60;
constexpr int kMaxRunSeconds = 20;

void Key(tw::Key key, bool down) {
    tw::InputEvent e;
    e.kind = down ? tw::InputEvent::Kind::KeyDown : tw::InputEvent::Kind::KeyUp;
    e.key = key;
    tw::Input::Enqueue(e);
}

// The whole game, headless, as a player who has done the tutorial plays it: on the carousel, choose a
// level, tap it, dispense, tap and hold at random until the goal, a death or a time-out, back to the
// carousel, the next level.
class Soak {
public:
    enum class Ending { Goal, Death, TimeOut };

    explicit Soak(const TempFolder& folder) : rig_(Folders(folder)) {}

    static Options Folders(const TempFolder& folder) {
        Options o;
        o.dataDir = (folder / "data").string();
        o.cloudDir = (folder / "cloud").string();
        return o;
    }

    bool Ok() const { return rig_.Ok(); }
    GameRuntime& Runtime() { return rig_.Runtime(); }
    tw::World& World() { return rig_.World(); }
    GameCore* Hub() { return World().FindObjectOfType<GameCore>(true); }
    void Frames(long n) { rig_.Frames(n); }
    long FramesRun() const { return frames_; }
    int FocusesWithoutTap() const { return untappable_; }

    // Runs frames until `done` (true) or `limit` frames have passed (false).
    template <class Pred>
    bool RunUntil(Pred done, long limit) {
        for (long i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Step() {
        rig_.Frames(1);
        ++frames_;
    }

    SceneCore* Level(int n) {
        std::vector<SceneCore*> hubs;
        World().FindObjectsOfType(hubs, true);
        for (SceneCore* h : hubs)
            if (!h->IsTutorial && !h->PlayingSolo && h->ThisLevelNumber == n) return h;
        return nullptr;
    }

    // One run of level n with random input from `rng`; nullopt (with a failure) when the game got stuck.
    std::optional<Ending> Run(int n, std::mt19937& rng) {
        GameCore* hub = Hub();
        ::Scroller* carousel = hub ? hub->Scroller.Get() : nullptr;
        if (!carousel) return Stuck("no carousel");
        // Flicks of one level each, then a tap on the settled carousel: the carousel's own pointer
        // handlers, as the UI hands them a finger (the core scene has no carousel UI element yet).
        const glm::vec2 centre(tw::Screen::Width() / 2.0f, tw::Screen::Height() / 2.0f);
        while (carousel->TargetGroove() != n) {
            const float step = carousel->TargetGroove() < n ? -60.0f : 60.0f;  // leftwards: the next level
            tw::UiPointerEvent e;
            e.position = e.pressPosition = centre;
            carousel->OnPointerDown(e);
            Step();
            e.position = centre + glm::vec2(step, 0.0f);
            e.delta = glm::vec2(step, 0.0f);
            e.dragging = true;
            carousel->OnDrag(e);
            Step();
            const int before = carousel->TargetGroove();
            carousel->OnPointerUp(e);
            if (carousel->TargetGroove() == before) return Stuck("a flick does not move the carousel");
        }
        if (!RunUntil([&] { return carousel->IsSettled() && carousel->NearestGroove() == n && Level(n); },
                      10 * kFps))
            return Stuck("the carousel does not settle on the level");
        tw::UiPointerEvent tap;
        tap.position = tap.pressPosition = centre;
        carousel->OnPointerDown(tap);
        Step();
        carousel->OnPointerUp(tap);
        if (!carousel->Focused) {
            // The core scene authors no tap area (_clickBounds) yet: do what the tap would.
            ++untappable_;
            carousel->Focus();
        }
        SceneCore* level = nullptr;
        if (!RunUntil([&] { return (level = Level(n)) && level->IsActive; }, 10 * kFps))
            return Stuck("the focused level does not become active");

        const tw::Ref<SceneCore> levelRef(level);
        bool goal = false, dead = false;
        const int owner = 0;
        tw::Ref<VictoryZone> zone = level->VictoryZone;
        tw::Ref<BallCore> ball = level->BallCore;
        if (zone) zone->GoalReached.Subscribe(&owner, [&goal] { goal = true; });
        if (ball) ball->IAmDead.Subscribe(&owner, [&dead] { dead = true; });

        std::uniform_int_distribution<int> wait(6, 60), hold(2, 45), gap(5, 90);
        Frames(wait(rng));
        Key(tw::Key::Return, true);  // the dispense action
        Step();
        Key(tw::Key::Return, false);

        const StarThresholdManager* stars = hub->StarThresholdManager.Get();
        const StarThreshold* t = stars ? stars->Thresholds(n) : nullptr;
        // A replay's give-up time, but at most kMaxRunSeconds: random fingers rarely finish a real level,
        // and 200 time-outs must still fit the suite's time.
        const long bronze = t ? t->BronzeThreshold : ReplayPlayer::DefaultBronzeMilliseconds;
        const long timeOut = std::min<long>((bronze + ReplayPlayer::GiveUpMarginMilliseconds) * kFps / 1000,
                                            kMaxRunSeconds * kFps);
        bool held = false;
        long next = gap(rng);
        long elapsed = 0;
        for (; elapsed < timeOut && !goal && !dead; ++elapsed) {
            if (--next <= 0) {
                held ? tw::Input::Release(tw::PointerSource::Key) : tw::Input::Press(tw::PointerSource::Key);
                held = !held;
                next = held ? hold(rng) : gap(rng);
            }
            Step();
        }
        if (held) tw::Input::Release(tw::PointerSource::Key);
        if (zone) zone->GoalReached.UnsubscribeAll(&owner);
        if (ball) ball->IAmDead.UnsubscribeAll(&owner);
        const Ending ending = goal ? Ending::Goal : dead ? Ending::Death : Ending::TimeOut;

        // A goal sends the camera out by itself once the dance is done; otherwise the player goes back
        // (a first Escape closes the stuck-ball panel when the random taps raised it).
        for (int press = 0; ending != Ending::Goal && press < 2 && carousel->Focused; ++press) {
            Key(tw::Key::Escape, true);
            Step();
            Key(tw::Key::Escape, false);
            Step();
        }
        if (!RunUntil([&] { return !carousel->Focused && (!levelRef || !levelRef->IsActive); }, 30 * kFps))
            return Stuck("the level is not left for the carousel");
        Frames(30);  // the glide out and the streaming settle
        return ending;
    }

private:
    std::optional<Ending> Stuck(const char* why) {
        ADD_FAILURE() << why << " (after " << frames_ << " frames)";
        return std::nullopt;
    }

    GameRig rig_;
    long frames_ = 0;
    int untappable_ = 0;
};

std::optional<GameStatsData> SavedRecord(const TempFolder& folder, std::string* error) {
    tw::Storage::Current().Flush();
    return GameStatsData::FromJson(TempFolder::ReadFile(folder / "data" / "saveFile.json"), error);
}

TEST(Soak, ManyRandomRunsAcrossTheLevelsEndCleanlyWithoutGrowingAndKeepTheSaveValid) {
    const auto started = std::chrono::steady_clock::now();
    TempFolder folder;
    // A first launch on fresh folders writes the new game; the soak's player has done the tutorial since.
    {
        Soak first(folder);
        ASSERT_TRUE(first.Ok());
        // The boot signs in and reads the (empty) cloud copy before it saves the new game.
        ASSERT_TRUE(first.RunUntil([&] { return std::filesystem::exists(folder / "data" / "saveFile.json"); },
                                   30 * kFps))
            << "the first launch saves no new game";
    }
    std::string error;
    std::optional<GameStatsData> record = SavedRecord(folder, &error);
    ASSERT_TRUE(record) << error;
    ASSERT_TRUE(record->FirstPlay);
    const size_t levels = record->LevelsBeaten.size();
    ASSERT_GT(levels, 0u);
    record->FirstPlay = false;
    TempFolder::WriteFile(folder / "data" / "saveFile.json", record->ToJson());

    Soak soak(folder);
    ASSERT_TRUE(soak.Ok());
    ReplayRecording recording(soak.Runtime());  // a player's --record through the whole game
    ASSERT_TRUE(soak.RunUntil(
        [&] {
            GameCore* hub = soak.Hub();
            return hub && hub->Scroller && hub->StateController &&
                   hub->StateController->CurrentState == hub->StateController->LevelsState;
        },
        30 * kFps))
        << "the game does not boot to the carousel";

    std::mt19937 rng(20261223);
    int endings[3] = {0, 0, 0};
    size_t heapFirst = 0, heapLast = 0;
    // Whole rounds of the levels plus one, so that the first and the last run are both on level 0 and
    // the two heaps are taken with the same scenes loaded, whatever the number of levels. TW_SOAK_SHORT:
    // one round plus one, the quick run's taste of the same checks.
    const int perRound = static_cast<int>(levels);
    const int runs = std::getenv("TW_SOAK_SHORT") ? perRound + 1
                                                  : std::max(1, (TW_SOAK_RUNS - 1) / perRound) * perRound + 1;
    for (int run = 0; run < runs; ++run) {
        const int level = run % static_cast<int>(levels);
        std::optional<Soak::Ending> ending = soak.Run(level, rng);
        ASSERT_TRUE(ending) << "run " << run << " on level " << level << " did not end";
        ++endings[static_cast<int>(*ending)];

        std::optional<GameStatsData> saved = SavedRecord(folder, &error);
        ASSERT_TRUE(saved) << "after run " << run << ": " << error;
        EXPECT_EQ(saved->LevelsBeaten.size(), levels) << "after run " << run;
        if (*ending == Soak::Ending::Goal) {
            EXPECT_TRUE(saved->LevelsBeaten[static_cast<size_t>(level)]) << "after run " << run;
        }

        if (run == 0) heapFirst = tw::test::LiveHeapBytes();
        if (run == runs - 1) heapLast = tw::test::LiveHeapBytes();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double growth =
        (static_cast<double>(heapLast) - static_cast<double>(heapFirst)) / static_cast<double>(heapFirst);
    std::printf(
        "Soak: %d runs over %zu levels, %d goals, %d deaths, %d time-outs, %ld frames, %d focuses without a "
        "tap area; live heap "
        "%zu bytes after the first run, %zu after the last (%+.2f %%); %.1f s\n",
        runs, levels, endings[0], endings[1], endings[2], soak.FramesRun(), soak.FocusesWithoutTap(),
        heapFirst, heapLast, growth * 100.0, seconds);
    EXPECT_LE(std::abs(growth), 0.05);

    // The recording keeps the latest take that reached the goal, timed from that level's activation.
    const std::filesystem::path take = folder / "take.json";
    ASSERT_TRUE(recording.Finish(take.string()));
    std::optional<Replay> replay = Replay::Load(take, error);
    ASSERT_TRUE(replay) << error;
    if (endings[0] > 0) {
        EXPECT_TRUE(replay->LapMilliseconds);
        EXPECT_EQ(std::count_if(replay->Events.begin(), replay->Events.end(),
                                [](const ReplayEvent& e) { return e.Input == ReplayInput::Dispense; }),
                  1);
        EXPECT_LT(replay->Events.front().Frame, 120) << "frames count from the level's activation";
    }
}

}  // namespace
