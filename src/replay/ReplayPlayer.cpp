/*
 * Drives a world through a replay one frame at a time. Play resets the input, finds the goal and
 * then repeats the same steps: Feed queues the events of the frame, the world runs it, and the
 * result is checked. The loop ends when the goal's event fires, when the level's stopwatch passes
 * the give-up time, or at the frame limit, which also ends runs whose stopwatch never starts. Lap
 * and stars are filled in only when the goal was reached.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "level/SceneCore.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "results/LevelStopwatch.h"
#include "results/VictoryZone.h"

namespace {

tw::InputEvent EnterKey(tw::InputEvent::Kind kind) {
    tw::InputEvent e;
    e.kind = kind;
    e.key = tw::Key::Return;
    e.source = tw::PointerSource::Key;
    return e;
}

}  // namespace

ReplayPlayer::ReplayPlayer(tw::World& world, const Replay& replay, const LevelStarTimes& stars, int level)
    : _world(world), _replay(replay), _stars(stars), _level(level) {}

int ReplayPlayer::GiveUpMilliseconds() const {
    const StarThreshold* t = _stars.Thresholds(_level);
    const int bronze = t ? t->BronzeThreshold : DefaultBronzeMilliseconds;
    // A bronze time of 60000 gives 70000, and a level without thresholds gives 100000. The clamp
    // keeps the result between 10000 and 310000 whatever the scene holds.
    return std::clamp(bronze, 0, MaxBronzeMilliseconds) + GiveUpMarginMilliseconds;
}

long ReplayPlayer::FrameLimit() const {
    // In simulated time: the file holds events within Replay::MaxEventSeconds and frames of at least
    // Replay::MinFrameTime, so this is a bounded number of frames whatever the file says.
    const double lastEvent =
        _replay.Events.empty() ? 0.0 : static_cast<double>(_replay.Events.back().Frame) * _replay.FrameTime;
    // With the last event at frame 200, the default frame time and no thresholds, this is 3.33 +
    // 100 seconds, or 6200 frames.
    const double seconds = std::min(lastEvent, Replay::MaxEventSeconds) + GiveUpMilliseconds() / 1000.0;
    // The lower bound on the frame time matters for a Replay filled in by code, which has not
    // passed Parse's checks: it prevents a division by zero.
    return static_cast<long>(std::ceil(seconds / std::max(_replay.FrameTime, Replay::MinFrameTime)));
}

// Must be called for every frame in turn from 0 with the same `next` and `releaseEnter`. `next`
// stops at the first event of another frame, so a skipped frame with events would block all later
// ones.
void ReplayPlayer::Feed(long frame, size_t& next, bool& releaseEnter) {
    // The release comes before this frame's own events. With dispenses on frames 30 and 31, frame
    // 31 gets key-up and then key-down, a fresh press.
    if (releaseEnter) {
        tw::Input::Enqueue(EnterKey(tw::InputEvent::Kind::KeyUp));
        releaseEnter = false;
    }
    for (; next < _replay.Events.size() && _replay.Events[next].Frame == frame; ++next) {
        switch (_replay.Events[next].Input) {
            case ReplayInput::Down:
                tw::Input::Press(tw::PointerSource::Key);
                break;
            case ReplayInput::Up:
                tw::Input::Release(tw::PointerSource::Key);
                break;
            case ReplayInput::Dispense:
                // Held for one frame: the frame's key-down is what the dispense keys read.
                tw::Input::Enqueue(EnterKey(tw::InputEvent::Kind::KeyDown));
                releaseEnter = true;
                break;
        }
    }
}

ReplayPlayer::Outcome ReplayPlayer::Play(long maxFrames) {
    Outcome outcome;
    // Clears input left from before, so that the run starts from the same state each time.
    tw::Input::Reset();
    ::SceneCore* hub = _world.FindObjectOfType<::SceneCore>(true);
    tw::Ref<::VictoryZone> goal = hub ? hub->VictoryZone : tw::Ref<::VictoryZone>();
    // Without a goal the run still goes on to its frame limit and reports GoalReached as false.
    if (!goal) tw::Log::Error("<color=red>Replay: the scene has no level hub with a VictoryZone</color>");
    bool reached = false;
    const int owner = 0;  // the handler lives exactly as long as this call
    if (goal) goal->GoalReached.Subscribe(&owner, [&reached] { reached = true; });

    const int giveUpAt = GiveUpMilliseconds();
    long limit = FrameLimit();
    // A negative `maxFrames` leaves the limit alone; 0 runs no frame at all.
    if (maxFrames >= 0) limit = std::min(limit, maxFrames);

    size_t next = 0;
    bool releaseEnter = false;
    // Events before frame 0 cannot exist (the file refuses them); events past the limit are never fed.
    while (outcome.Frames < limit && !reached) {
        Feed(outcome.Frames, next, releaseEnter);
        _world.Frame(0.0);
        ++outcome.Frames;
        const LevelStopwatch* clock = goal ? goal->Stopwatch.Get() : nullptr;
        // A goal reached in this same frame counts even if the clock has passed the limit.
        if (!reached && clock && clock->TimeInMilliseconds > giveUpAt) break;
    }
    // The handler refers to the local `reached`, so it must be gone before this call returns.
    if (goal) goal->GoalReached.UnsubscribeAll(&owner);
    if (reached && goal) {
        outcome.GoalReached = true;
        // Read here and not in the handler, because the goal stores its lap time only after the
        // event is out.
        outcome.LapMilliseconds = goal->TimeOnEntry();
        outcome.Stars = _stars.Stars(_level, outcome.LapMilliseconds);
    }
    // A run can end between "down" and "up" or with Enter still held; this keeps either from
    // reaching whatever runs next.
    tw::Input::Reset();
    return outcome;
}
