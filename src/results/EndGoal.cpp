/*
 * Switches the goal's light renderer on when the level begins and off when the victory zone raises
 * Victory. The zone subscribed to is remembered in _wired, so unsubscribing reaches it even if the
 * VictoryZone field has changed since.
 */
#include "results/EndGoal.h"

#include "platform/render/MeshRenderer.h"
#include "results/VictoryZone.h"

void EndGoal::TurnOnLight() {
    if (LightRenderer) LightRenderer->SetEnabled(true);
}

void EndGoal::TurnOffLight() {
    if (LightRenderer) LightRenderer->SetEnabled(false);
}

void EndGoal::Activate() {
    // Keeps a second Activate from leaving two subscriptions behind.
    if (_wired) _wired->Victory.Unsubscribe(this, &EndGoal::TurnOffLight);
    _wired = VictoryZone;
    if (_wired) _wired->Victory.Subscribe(this, &EndGoal::TurnOffLight);
}

void EndGoal::Deactivate() {
    if (_wired) _wired->Victory.Unsubscribe(this, &EndGoal::TurnOffLight);
    _wired = nullptr;
}

void EndGoal::Reflect(tw::TypeBuilder<EndGoal>& type) {
    type.Base<SceneObject>()
        .Field("LightRenderer", &EndGoal::LightRenderer)
        .Field("VictoryZone", &EndGoal::VictoryZone)
        .Method("TurnOnLight", &EndGoal::TurnOnLight)
        .Method("TurnOffLight", &EndGoal::TurnOffLight);
}

TW_REGISTER_COMPONENT(EndGoal)
