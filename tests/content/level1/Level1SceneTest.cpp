#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "replay/ReplayPlayer.h"
#include "results/LevelStopwatch.h"
#include "support/GameRig.h"

namespace {

constexpr float kFrameTime = 0.016666668f;

Options Solo() {
    Options options;
    options.solo = "scenes/level1.json";
    return options;
}

// The first level opened solo in the real headless runtime, played by replay events as the runner
// plays them; counts the ball's deaths.
struct Level1Run {
    tw::test::GameRig rig{Solo(), kFrameTime};
    SceneCore* hub = nullptr;
    BallCore* ball = nullptr;
    int deaths = 0;

    Level1Run() {
        if (!rig.Ok()) return;
        hub = rig.World().FindObjectOfType<SceneCore>(true);
        ball = hub ? hub->BallCore.Get() : nullptr;
        if (ball) ball->IAmDead.Subscribe(this, &Level1Run::Died);
    }
    void Died() { ++deaths; }

    // "frame:input" words, input d (dispense), p (down) or u (up).
    static Replay Script(const std::string& words) {
        Replay replay;
        replay.Scene = "scenes/level1.json";
        replay.FrameTime = kFrameTime;
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            const char input = word.back();
            replay.Events.push_back({std::stol(word.substr(0, word.find(':'))),
                                     input == 'd'   ? ReplayInput::Dispense
                                     : input == 'p' ? ReplayInput::Down
                                                    : ReplayInput::Up});
        }
        return replay;
    }
    ReplayPlayer::Outcome Play(const std::string& words, long frames) {
        const Replay replay = Script(words);
        const LevelStarTimes noStars;
        ReplayPlayer player(rig.World(), replay, noStars, 0);
        return player.Play(frames);
    }
};

TEST(Level1Scene, Trace) {
    const char* script = std::getenv("L1_SCRIPT");
    if (!script) GTEST_SKIP();
    const char* every = std::getenv("L1_EVERY");
    const long step = every ? std::atol(every) : 6;
    Level1Run run;
    ASSERT_TRUE(run.ball);
    const Replay replay = Level1Run::Script(script);
    size_t next = 0;
    for (long f = 0; f < 1500; ++f) {
        bool enter = false;
        for (; next < replay.Events.size() && replay.Events[next].Frame == f; ++next) {
            if (replay.Events[next].Input == ReplayInput::Down) tw::Input::Press(tw::PointerSource::Key);
            if (replay.Events[next].Input == ReplayInput::Up) tw::Input::Release(tw::PointerSource::Key);
            if (replay.Events[next].Input == ReplayInput::Dispense) {
                tw::InputEvent e;
                e.kind = tw::InputEvent::Kind::KeyDown;
                e.key = tw::Key::Return;
                tw::Input::Enqueue(e);
                enter = true;
            }
        }
        run.rig.Frames(1);
        if (enter) {
            tw::InputEvent e;
            e.kind = tw::InputEvent::Kind::KeyUp;
            e.key = tw::Key::Return;
            tw::Input::Enqueue(e);
        }
        const glm::vec3 p = run.ball->CurrentPos();
        if (f % step == 0) std::printf("%4ld %7.4f %7.4f %d\n", f, p.x, p.y, run.ball->IsPresent);
    }
    std::printf("deaths %d\n", run.deaths);
}

}  // namespace
