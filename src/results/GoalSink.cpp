/*
 * Answers the victory zone's GoalReached by triggering the celebration and starting a coroutine
 * that moves and scales the look-alike ball on its way into the cup. Rest hides that ball at its
 * original scale, and is used at Prepare, after a finished sink and on Deactivate.
 */
#include "results/GoalSink.h"

#include "level/BallCore.h"
#include "level/BallObj.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Mathf.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "results/VictoryZone.h"

void GoalSink::Prepare() {
    SceneObject::Prepare();
    // Must be read before Rest, which writes _restScale back to the ball.
    if (tw::Node* ball = SinkingBall.Get()) _restScale = ball->LocalScale();
    Rest();
}

void GoalSink::Activate() {
    SceneObject::Activate();
    if (_wired) _wired->GoalReached.Unsubscribe(this, &GoalSink::Sink);
    _wired = VictoryZone;
    if (_wired) _wired->GoalReached.Subscribe(this, &GoalSink::Sink);
}

void GoalSink::Deactivate() {
    SceneObject::Deactivate();
    if (_wired) _wired->GoalReached.Unsubscribe(this, &GoalSink::Sink);
    _wired = nullptr;
    // Stopped before Rest, as a sink still running would go on moving and scaling the ball that
    // Rest has just put away.
    StopAllCoroutines();
    Rest();
}

void GoalSink::Sink() {
    // Raised before the ball leaves play, so it is still where it entered.
    const ::BallCore* ball = BallCore.Get();
    const ::BallObj* body = ball ? ball->BallObj.Get() : nullptr;
    const tw::Node* bottom = Bottom.Get();
    // Without a ball body the sink starts at the bottom itself, so only the scale changes while
    // the bottom stays still.
    const glm::vec3 from = body ? body->GetNode()->Position() : bottom ? bottom->Position() : glm::vec3(0.0f);
    if (tw::Animator* burst = Celebration.Get()) burst->SetTrigger("celebrate");
    // A new goal replaces a sink in progress, since two coroutines would both move the same ball.
    StopAllCoroutines();
    StartCoroutine(SinkFrom(from));
}

tw::Routine GoalSink::SinkFrom(glm::vec3 from) {
    tw::Node* ball = SinkingBall.Get();
    if (!ball) co_return;
    _sinking = true;
    ball->SetActive(true);
    float elapsed = 0.0f;
    while (true) {
        // With a Duration of 0.6, 0.15 seconds give a u of 0.25. Clamp01 holds a late frame at 1,
        // where the loop ends, and a Duration of zero or less goes straight there without
        // dividing.
        const float u = Duration > 0.0f ? tw::Mathf::Clamp01(elapsed / Duration) : 1.0f;
        // Looked up again on each pass, so the path follows a bottom that moves.
        const tw::Node* bottom = Bottom.Get();
        const glm::vec3 to = bottom ? bottom->Position() : from;
        ball->SetPosition(tw::Mathf::LerpUnclamped(from, to, PathEase(u)));
        ball->SetLocalScale(_restScale * ScaleEase(u));
        if (u >= 1.0f) break;
        co_await tw::NextFrame{};
        const tw::World* world = GetWorld();
        elapsed += world ? world->Time().DeltaTime() : 0.0f;
    }
    Rest();
}

void GoalSink::Rest() {
    _sinking = false;
    if (tw::Node* ball = SinkingBall.Get()) {
        ball->SetActive(false);
        ball->SetLocalScale(_restScale);
    }
}

void GoalSink::Reflect(tw::TypeBuilder<GoalSink>& type) {
    type.Base<SceneObject>()
        .Field("VictoryZone", &GoalSink::VictoryZone)
        .Field("SinkingBall", &GoalSink::SinkingBall)
        .Field("Bottom", &GoalSink::Bottom)
        .Field("Celebration", &GoalSink::Celebration)
        .Field("Duration", &GoalSink::Duration)
        .Field("PathEase", &GoalSink::PathEase)
        .Field("ScaleEase", &GoalSink::ScaleEase);
}

TW_REGISTER_COMPONENT(GoalSink)
