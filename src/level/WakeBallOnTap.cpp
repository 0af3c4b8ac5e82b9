/*
 * A tap wakes the ball if it is present and no cooldown runs, then starts a coroutine that clears
 * _coolingDown after Cooldown seconds. A BallCore found on the same node is preferred to the
 * BallCore reference.
 */
#include "level/WakeBallOnTap.h"

#include "input/InputChecker.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"

void WakeBallOnTap::Prepare() {
    _ballCore = GetComponent<::BallCore>();
}

void WakeBallOnTap::Activate() {
    _finger = SceneCore ? SceneCore->Finger : tw::Ref<InputChecker>();
    if (InputChecker* f = _finger.Get()) f->TapEvent.Subscribe(this, &WakeBallOnTap::OnTap);
}

void WakeBallOnTap::Deactivate() {
    if (InputChecker* f = _finger.Get()) f->TapEvent.Unsubscribe(this, &WakeBallOnTap::OnTap);
    StopCoroutine(_cooldown);
    // The stopped wait would never clear it, and the waker would stay deaf in every later visit.
    _coolingDown = false;
}

void WakeBallOnTap::OnTap() {
    ::BallCore* ball = _ballCore ? _ballCore.Get() : BallCore.Get();
    if (!ball || !ball->IsPresent || _coolingDown) return;
    ball->WakeBall();
    _coolingDown = true;
    // The component is passed as a parameter because parameters are copied into the coroutine's
    // frame, while a capture would die with the temporary lambda.
    _cooldown = StartCoroutine([](WakeBallOnTap* self) -> tw::Routine {
        co_await tw::Seconds{self->Cooldown};
        self->_coolingDown = false;
    }(this));
}

void WakeBallOnTap::Reflect(tw::TypeBuilder<WakeBallOnTap>& type) {
    type.Base<SceneObject>()
        .Field("Cooldown", &WakeBallOnTap::Cooldown)
        .Method("OnTap", &WakeBallOnTap::OnTap);
}

TW_REGISTER_COMPONENT(WakeBallOnTap)
