/*
 * Listens to the zone on its node from Activate to Deactivate, and an entry the zone announces
 * runs TeleportBall, which moves the ball to Destination's position at that moment. With no zone
 * nothing is subscribed, and with no ball or no destination an entry does nothing.
 */
#include "level/TeleportInstantly.h"

#include "level/BallCore.h"
#include "level/TriggerZone.h"
#include "platform/scene/Node.h"

void TeleportInstantly::Activate() {
    _trigger = GetComponent<TriggerZone>();
    if (TriggerZone* zone = _trigger.Get())
        zone->TriggerEntered.Subscribe(this, &TeleportInstantly::TeleportBall);
}

void TeleportInstantly::Deactivate() {
    if (TriggerZone* zone = _trigger.Get())
        zone->TriggerEntered.Unsubscribe(this, &TeleportInstantly::TeleportBall);
}

void TeleportInstantly::TeleportBall() {
    ::BallCore* ball = BallCore.Get();
    const tw::Node* to = Destination.Get();
    if (ball && to) ball->MoveRb(to->Position());
}

void TeleportInstantly::Reflect(tw::TypeBuilder<TeleportInstantly>& type) {
    type.Base<SceneObject>()
        .Field("Destination", &TeleportInstantly::Destination)
        .Method("TeleportBall", &TeleportInstantly::TeleportBall);
}

TW_REGISTER_COMPONENT(TeleportInstantly)
