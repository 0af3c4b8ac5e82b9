/*
 * Turns the carousel's needle into a camera rig position along Axis. Activation measures the row
 * from the anchors and the camera, each tick scales the needle by that width, and state changes
 * turn the following on only for the levels state. The sizes are taken at activation, so a later
 * change of spacing, anchor count or aspect waits for the next one.
 */
#include "navigation/ScrollerTarget.h"

#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/LevelAnchorManager.h"
#include "navigation/Scroller.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

void ScrollerTarget::Init() {
    if (GameCore && GameCore->StateController)
        GameCore->StateController->StateChanged.Subscribe(this, &ScrollerTarget::CheckState);
}

void ScrollerTarget::Deactivate() {
    if (GameCore && GameCore->StateController)
        GameCore->StateController->StateChanged.Unsubscribe(this, &ScrollerTarget::CheckState);
}

void ScrollerTarget::CheckState() {
    const ::StateController* states = GameCore ? GameCore->StateController.Get() : nullptr;
    if (!states) return;
    // A zero offset is the place needle 0 gives, so the tutorial sees the rig at the start of the
    // row.
    if (states->CurrentState == states->TutorialState && CamTransform)
        CamTransform->SetLocalPosition(Axis * 0.0f);
    _needed = states->CurrentState == states->LevelsState;
}

void ScrollerTarget::Activate() {
    const float spacing = AnchorManager ? AnchorManager->Spacing : 0.0f;
    _anchorCount = AnchorManager ? static_cast<int>(AnchorManager->Anchors.size()) : 0;
    const tw::Camera* camera = GameCore ? GameCore->MainCamera.Get() : nullptr;
    orthoSize = camera ? camera->OrthographicSize : 0.0f;
    const float aspect = camera ? static_cast<float>(camera->Aspect()) : 1.0f;
    // With orthographic size 5, aspect 0.5 and spacing 2.5 the visible width is 5 and the scaler
    // 2; zero spacing gives 1 instead of a division by zero.
    WorldGrooveScaler = spacing != 0.0f ? 2.0f * orthoSize * aspect / spacing : 1.0f;
    TotalAnchorsWidth = spacing * static_cast<float>(_anchorCount > 0 ? _anchorCount - 1 : 0);
    CheckState();
}

void ScrollerTarget::CoreUpdate() {
    if (!_needed || !Scroller || !CamTransform) return;
    worldNeedle = Scroller->Needle * TotalAnchorsWidth;
    CamTransform->SetLocalPosition(Axis * worldNeedle);
}

void ScrollerTarget::Reflect(tw::TypeBuilder<ScrollerTarget>& type) {
    type.Base<LiveCoreObject>()
        .Field("Scroller", &ScrollerTarget::Scroller)
        .Field("AnchorManager", &ScrollerTarget::AnchorManager)
        .Field("Axis", &ScrollerTarget::Axis)
        .Field("CamTransform", &ScrollerTarget::CamTransform);
}

TW_REGISTER_COMPONENT(ScrollerTarget)
