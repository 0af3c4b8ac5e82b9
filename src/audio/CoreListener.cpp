/*
 * Picks the point from which loudness is measured and applies it in the late update. The
 * scroller's focus and unfocus events only change ActiveTarget; CoreLateUpdate then passes it to
 * the listener found in Init. Finish removes the subscriptions that Init made.
 */
#include "audio/CoreListener.h"

#include "audio/ListenerTarget.h"
#include "core/GameCore.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Node.h"

void CoreListener::Init() {
    _listener = ListenerTarget::FindListener(*this);
    // Without a game core or scroller nothing is subscribed, and the target set in Begin stays
    // until one of the register methods is called directly.
    if (::Scroller* scroller = GameCore ? GameCore->Scroller.Get() : nullptr) {
        scroller->FocusEvent.Subscribe(this, &CoreListener::RegisterToBallCore);
        scroller->UnfocusEvent.Subscribe(this, &CoreListener::UnregisterBallCore);
    }
}

void CoreListener::Finish() {
    if (::Scroller* scroller = GameCore ? GameCore->Scroller.Get() : nullptr) {
        scroller->FocusEvent.Unsubscribe(this, &CoreListener::RegisterToBallCore);
        scroller->UnfocusEvent.Unsubscribe(this, &CoreListener::UnregisterBallCore);
    }
}

void CoreListener::Begin() {
    // Overwrites whatever target was set before, so a focus event has to arrive after Begin to
    // take effect.
    ActiveTarget = DefaultTarget;
}

void CoreListener::RegisterToBallCore() {
    const ::SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    const ::BallCore* ball = level ? level->BallCore.Get() : nullptr;
    _activeBallObj = ball ? ball->BallObj : tw::Ref<::BallObj>();
    // With no active level or ball the target becomes null, not DefaultTarget; CoreLateUpdate
    // hands DefaultTarget to MoveAttenuation separately.
    ActiveTarget = _activeBallObj ? _activeBallObj->GetNode() : nullptr;
}

void CoreListener::UnregisterBallCore() {
    _activeBallObj = nullptr;
    ActiveTarget = DefaultTarget;
}

void CoreListener::CoreLateUpdate() {
    ListenerTarget::MoveAttenuation(_listener.Get(), ActiveTarget.Get(), DefaultTarget.Get());
}

void CoreListener::Reflect(tw::TypeBuilder<CoreListener>& type) {
    type.Base<LateLiveCoreObject>()
        .Field("DefaultTarget", &CoreListener::DefaultTarget)
        .Method("RegisterToBallCore", &CoreListener::RegisterToBallCore)
        .Method("UnregisterBallCore", &CoreListener::UnregisterBallCore);
}

TW_REGISTER_COMPONENT(CoreListener)
