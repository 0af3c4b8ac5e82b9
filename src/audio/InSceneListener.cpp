/*
 * Keeps the audio listener's attenuation point on the level's ball or on a default node. Ball
 * events merely choose ActiveTarget; LateUpdate does the moving. The subscriptions last from
 * OnEnable to OnDisable.
 */
#include "audio/InSceneListener.h"

#include "audio/ListenerTarget.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Node.h"

// After the frame's updates, so the point lands where the ball is drawn.
InSceneListener::InSceneListener() : tw::Component(tw::TickLateUpdate) {}

void InSceneListener::Awake() {
    _listener = ListenerTarget::FindListener(*this);
}

void InSceneListener::OnEnable() {
    // The member BallCore hides the class of the same name, hence the leading :: on the type.
    if (::BallCore* ball = BallCore.Get()) {
        ball->IAmPresent.Subscribe(this, &InSceneListener::BallPresent);
        ball->IAmDead.Subscribe(this, &InSceneListener::BallDead);
    }
    // Enabling starts again from the default, dropping a target left over from an earlier spell.
    ActiveTarget = DefaultTarget;
}

void InSceneListener::OnDisable() {
    if (::BallCore* ball = BallCore.Get()) {
        ball->IAmPresent.Unsubscribe(this, &InSceneListener::BallPresent);
        ball->IAmDead.Unsubscribe(this, &InSceneListener::BallDead);
    }
}

void InSceneListener::BallPresent() {
    const ::BallObj* body = BallCore ? BallCore->BallObj.Get() : nullptr;
    // A null target is allowed here, as MoveAttenuation then uses DefaultTarget.
    ActiveTarget = body ? body->GetNode() : nullptr;
}

void InSceneListener::BallDead() {
    ActiveTarget = DefaultTarget;
}

void InSceneListener::LateUpdate() {
    ListenerTarget::MoveAttenuation(_listener.Get(), ActiveTarget.Get(), DefaultTarget.Get());
}

void InSceneListener::Reflect(tw::TypeBuilder<InSceneListener>& type) {
    type.Field("BallCore", &InSceneListener::BallCore)
        .Field("DefaultTarget", &InSceneListener::DefaultTarget);
}

TW_REGISTER_COMPONENT(InSceneListener)
