/*
 * Counts taps on the level's finger and offers the panic option at the fourth, while a timed check
 * clears the count if the ball has moved. Both paths share the count, and Deactivate ends the
 * subscription and the running check together.
 */
#include "level/ConcernRaiser.h"

#include "core/GameCore.h"
#include "core/StateController.h"
#include "input/InputChecker.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"

void ConcernRaiser::Activate() {
    // In solo play no state controller is taken, so a fourth tap only logs and resets the count.
    if (SceneCore && !SceneCore->PlayingSolo && SceneCore->GameCore)
        _stateController = SceneCore->GameCore->StateController;
    if (::BallCore* ball = BallCore.Get()) _lastPos = ball->CurrentPos();
    _finger = SceneCore ? SceneCore->Finger : tw::Ref<InputChecker>();
    if (InputChecker* f = _finger.Get()) f->TapEvent.Subscribe(this, &ConcernRaiser::OnTap);
}

void ConcernRaiser::Deactivate() {
    if (InputChecker* f = _finger.Get()) f->TapEvent.Unsubscribe(this, &ConcernRaiser::OnTap);
    StopCoroutine(_check);
    // Left set, no check would ever start again and taps would never be forgiven.
    _checking = false;
}

void ConcernRaiser::OnTap() {
    ::BallCore* ball = BallCore.Get();
    if (!ball || !ball->IsPresent) return;
    if (!_checking) _check = StartCoroutine(Check());
    // The count outlives a check that finds the ball still: three taps in one interval and one in
    // the next make four.
    if (++_tapCount == 4) {
        tw::Log::Info("<color=red><b>CONCERNED?</b></color>");
        if (::StateController* sc = _stateController.Get()) sc->ShowPanicOption();
        _tapCount = 0;
    }
}

tw::Routine ConcernRaiser::Check() {
    _checking = true;
    co_await tw::Seconds{CheckInterval};
    // Without a ball the last position stands in, which gives a distance of 0 and keeps the count.
    const glm::vec3 now = BallCore ? BallCore->CurrentPos() : _lastPos;
    _distanceMoved = glm::distance(_lastPos, now);
    if (_distanceMoved > Margin) _tapCount = 0;
    _lastPos = now;
    _checking = false;
}

void ConcernRaiser::Reflect(tw::TypeBuilder<ConcernRaiser>& type) {
    type.Base<SceneObject>()
        .Field("CheckInterval", &ConcernRaiser::CheckInterval)
        .Field("Margin", &ConcernRaiser::Margin)
        .Method("OnTap", &ConcernRaiser::OnTap);
}

TW_REGISTER_COMPONENT(ConcernRaiser)
