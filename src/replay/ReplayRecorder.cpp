#include "replay/ReplayRecorder.h"

#include "input/InputChecker.h"
#include "level/SceneCore.h"
#include "platform/content/BuildList.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "results/CoinOperator.h"
#include "results/LevelStopwatch.h"
#include "results/VictoryZone.h"

ReplayRecorder::ReplayRecorder(tw::World& world, const tw::BuildList& builds, LevelStarTimes stars)
    : _world(world), _builds(builds), _stars(std::move(stars)) {}

ReplayRecorder::~ReplayRecorder() {
    EndTake();
}

long ReplayRecorder::FrameNow() const {
    // The clock counts the frame under way.
    return static_cast<long>(_world.Time().FrameCount()) - 1 - _baseFrame;
}

void ReplayRecorder::EndFrame(tw::World& world) {
    _hubs.clear();
    world.FindObjectsOfType(_hubs, false);
    ::SceneCore* active = nullptr;
    for (::SceneCore* hub : _hubs)
        if (hub->IsActive) active = hub;
    if (active && active != _hub.Get()) StartTake(*active);
    if (!active && _hub) EndTake();
    if (!_recording) return;
    // The dispense action is whatever set the coin going: a key, a button, a replay.
    const bool busy = _coins && _coins->IsBusy;
    if (busy && !_coinsWereBusy) Add(ReplayInput::Dispense);
    _coinsWereBusy = busy;
}

void ReplayRecorder::StartTake(::SceneCore& hub) {
    EndTake();
    _hub = &hub;
    _baseFrame = static_cast<long>(_world.Time().FrameCount()) - 1;
    Replay take;
    take.Scene = hub.GetScene() ? hub.GetScene()->SourcePath : std::string();
    take.FrameTime = _world.Time().FixedFrameTime().value_or(Replay::DefaultFrameTime);
    _takes.push_back(std::move(take));
    _level = LevelStarTimes::LevelNumberOf(_builds, _takes.back().Scene);
    _finger = hub.Finger;
    if (_finger) {
        _finger->TapEvent.Subscribe(this, &ReplayRecorder::OnTap);
        _finger->ReleaseEvent.Subscribe(this, &ReplayRecorder::OnRelease);
    }
    _goal = hub.VictoryZone;
    if (_goal) _goal->GoalReached.Subscribe(this, &ReplayRecorder::OnGoal);
    _coins = hub.CoinOperator;
    _coinsWereBusy = false;  // activation clears it, so a busy coin now was dispensed this frame
    _recording = true;
}

void ReplayRecorder::EndTake() {
    if (_finger) {
        _finger->TapEvent.Unsubscribe(this, &ReplayRecorder::OnTap);
        _finger->ReleaseEvent.Unsubscribe(this, &ReplayRecorder::OnRelease);
    }
    if (_goal) _goal->GoalReached.Unsubscribe(this, &ReplayRecorder::OnGoal);
    _finger = nullptr;
    _goal = nullptr;
    _coins = nullptr;
    _hub = nullptr;
    _recording = false;
}

void ReplayRecorder::Add(ReplayInput input) {
    if (!_recording || _takes.empty()) return;
    _takes.back().Events.push_back({FrameNow(), input});
}

void ReplayRecorder::OnGoal() {
    if (!_recording || _takes.empty()) return;
    // The time the goal keeps as the lap (it reads the clock the same way once this event is out).
    const LevelStopwatch* clock = _goal ? _goal->Stopwatch.Get() : nullptr;
    const int lap = clock ? clock->TimeInMilliseconds : 0;
    _takes.back().LapMilliseconds = lap;
    _takes.back().Stars = _stars.Stars(_level, lap);
    _recording = false;  // the run is over; the level stays active through the dance
}

const Replay* ReplayRecorder::Result() const {
    for (auto it = _takes.rbegin(); it != _takes.rend(); ++it)
        if (it->LapMilliseconds) return &*it;
    return _takes.empty() ? nullptr : &_takes.back();
}
