/*
 * Moves the ball to Destination when Entered runs, at once or after Delay seconds during which the
 * ball is removed. The work is one coroutine, which a new entry restarts and Deactivate stops.
 */
#include "level/Teleport.h"

#include "level/BallCore.h"
#include "platform/scene/Node.h"

void Teleport::Entered() {
    StopCoroutine(_running);
    _running = StartCoroutine(Teleporting());
}

tw::Routine Teleport::Teleporting() {
    ::BallCore* ball = BallCore.Get();
    if (!ball) co_return;
    if (Delay > 0.0f) {
        ball->Remove(false);
        co_await tw::Seconds{Delay};
        // Fetched again because the ball may be gone after the wait.
        if (!(ball = BallCore.Get())) co_return;
        ball->Summon();
    }
    ball->Reorient();
    if (const tw::Node* to = Destination.Get()) ball->MoveTransform(to->Position());
}

void Teleport::Deactivate() {
    TriggerReactor::Deactivate();
    StopCoroutine(_running);
}

void Teleport::Reflect(tw::TypeBuilder<Teleport>& type) {
    type.Base<TriggerReactor>().Field("Destination", &Teleport::Destination).Field("Delay", &Teleport::Delay);
}

TW_REGISTER_COMPONENT(Teleport)
