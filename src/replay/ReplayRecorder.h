#pragma once
#include <optional>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/WorldSystem.h"
#include "replay/LevelStarTimes.h"
#include "replay/Replay.h"

namespace tw {
class World;
class Scene;
class BuildList;
}  // namespace tw
class SceneCore;
class InputChecker;
class CoinOperator;
class VictoryZone;

// Records what the finger (taps and releases) and the dispense action did in the level in play, by
// frame, as a replay. A take starts when a level becomes active (its frame 0, where a solo replay's
// level activates too) and ends at the goal or when another level takes over. Add it to the world as a
// system; it looks for level hubs when the loaded scenes change, and allocates only then and for events.
class ReplayRecorder final : public tw::WorldSystem {
public:
    ReplayRecorder(tw::World& world, const tw::BuildList& builds, LevelStarTimes stars);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void EndFrame(tw::World& world) override;

    // What to keep: the latest take that reached the goal, else the latest take; null before any level
    // was played.
    const Replay* Result() const;

private:
    void StartTake(::SceneCore& hub);
    void EndTake();
    void Add(ReplayInput input);
    void OnTap() { Add(ReplayInput::Down); }
    void OnRelease() { Add(ReplayInput::Up); }
    void OnGoal();
    long FrameNow() const;

    void FindHubs();

    tw::World& _world;
    const tw::BuildList& _builds;
    LevelStarTimes _stars;
    std::optional<Replay> _take;            // the latest
    std::optional<Replay> _lastGoal;        // the latest that reached the goal
    std::vector<const tw::Scene*> _scenes;  // the loaded scenes _hubs was found in
    std::vector<tw::Ref<::SceneCore>> _hubs;
    tw::Ref<::SceneCore> _hub;
    tw::Ref<InputChecker> _finger;
    tw::Ref<::CoinOperator> _coins;
    tw::Ref<::VictoryZone> _goal;
    long _baseFrame = 0;
    int _level = -1;
    bool _coinsWereBusy = false;
    bool _recording = false;  // a take is open and has not reached the goal
};
