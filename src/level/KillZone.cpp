/*
 * Turns a trigger entry into the ball's Dead call; without a ball nothing happens.
 */
#include "level/KillZone.h"

#include "level/BallCore.h"

void KillZone::KillBall() {
    if (::BallCore* ball = BallCore.Get()) ball->Dead();
}

void KillZone::Reflect(tw::TypeBuilder<KillZone>& type) {
    type.Base<TriggerReactor>().Method("KillBall", &KillZone::KillBall);
}

TW_REGISTER_COMPONENT(KillZone)
