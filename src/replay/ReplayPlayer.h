#pragma once
#include "replay/LevelStarTimes.h"
#include "replay/Replay.h"

namespace tw {
class World;
}

// Plays a replay into a world that has its level scene loaded solo: each event goes into the input queue
// before its frame, as real input does (the finger is pressed by the whole-screen key, the dispense
// action is Enter), and the world runs frame by frame until the ball enters the goal or the run is
// given up. The caller sets the world's fixed frame time.
class ReplayPlayer {
public:
    // Beyond the level's bronze time by this much a run earns nothing more: give up.
    static constexpr int GiveUpMarginMilliseconds = 10000;
    // Bronze time used for a level without star times.
    static constexpr int DefaultBronzeMilliseconds = 90000;
    // A bronze time beyond this (five minutes) gives up as if it were this.
    static constexpr int MaxBronzeMilliseconds = 300000;

    struct Outcome {
        bool GoalReached = false;
        int LapMilliseconds = 0;
        int Stars = 0;
        long Frames = 0;  // frames run
    };

    ReplayPlayer(tw::World& world, const Replay& replay, const LevelStarTimes& stars, int level);

    // The frame after which a run that has not reached the goal is given up: the last event plus the
    // bronze time and the margin, in simulated time. A run whose stopwatch passes the bronze time and the
    // margin is given up at once.
    long FrameLimit() const;

    // Runs the replay; `maxFrames` (>= 0) stops it earlier.
    Outcome Play(long maxFrames = -1);

private:
    void Feed(long frame, size_t& next, bool& releaseEnter);
    int GiveUpMilliseconds() const;

    tw::World& _world;
    const Replay& _replay;
    const LevelStarTimes& _stars;
    int _level;
};
