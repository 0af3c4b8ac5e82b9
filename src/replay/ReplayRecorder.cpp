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

void ReplayRecorder::FindHubs() {
    _scenes.clear();
    _hubs.clear();
    std::vector<::SceneCore*> found;
    for (const auto& scene : _world.Scenes()) {
        _scenes.push_back(scene.get());
        scene->GetComponentsInChildren(found, true);
    }
    _hubs.assign(found.begin(), found.end());
}

void ReplayRecorder::EndFrame(tw::World& world) {
    bool changed = world.Scenes().size() != _scenes.size();
    for (size_t i = 0; !changed && i < _scenes.size(); ++i)
        changed = world.Scenes()[i].get() != _scenes[i];
    for (size_t i = 0; !changed && i < _hubs.size(); ++i)
        changed = !_hubs[i];  // unloaded: a scene may reuse its place
    if (changed) FindHubs();
    ::SceneCore* active = nullptr;
    for (const auto& hub : _hubs)
        if (hub && hub->IsActive) active = hub.Get();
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
    _take.emplace();
    _take->Scene = hub.GetScene() ? hub.GetScene()->SourcePath : std::string();
    _take->FrameTime = _world.Time().FixedFrameTime().value_or(Replay::DefaultFrameTime);
    _level = LevelStarTimes::LevelNumberOf(_builds, _take->Scene);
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
    if (!_recording || !_take) return;
    _take->Events.push_back({FrameNow(), input});
}

void ReplayRecorder::OnGoal() {
    if (!_recording || !_take) return;
    // The time the goal keeps as the lap (it reads the clock the same way once this event is out).
    const LevelStopwatch* clock = _goal ? _goal->Stopwatch.Get() : nullptr;
    const int lap = clock ? clock->TimeInMilliseconds : 0;
    _take->LapMilliseconds = lap;
    _take->Stars = _stars.Stars(_level, lap);
    _lastGoal = _take;
    _recording = false;  // the run is over; the level stays active through the dance
}

const Replay* ReplayRecorder::Result() const {
    if (_lastGoal) return &*_lastGoal;
    return _take ? &*_take : nullptr;
}
