/*
 * Copies the ball's position onto this object's node at each update. Prepare looks up the ball's
 * node and CommenceUpdate reads that stored reference, so a ball assigned later is not followed
 * until Prepare runs again.
 */
#include "audio/LockListenerToBall.h"

#include "level/BallCore.h"
#include "level/BallObj.h"
#include "platform/scene/Node.h"

void LockListenerToBall::Prepare() {
    const ::BallCore* core = BallCore.Get();
    const ::BallObj* ball = core ? core->BallObj.Get() : nullptr;
    _ball = ball ? ball->GetNode() : nullptr;
}

void LockListenerToBall::CommenceUpdate() {
    if (const tw::Node* ball = _ball.Get()) GetNode()->SetPosition(ball->Position());
}

void LockListenerToBall::Reflect(tw::TypeBuilder<LockListenerToBall>& type) {
    type.Base<SceneObject>();
}

TW_REGISTER_COMPONENT(LockListenerToBall)
