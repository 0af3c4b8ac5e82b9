/*
 * Sets a canvas group's alpha on each update from two curves, one read at the needle's centredness
 * and one at the camera's focus value.
 */
#include "navigation/OpacityViaCentredness.h"

#include "core/GameCore.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/Scroller.h"
#include "platform/ui/CanvasGroup.h"

OpacityViaCentredness::OpacityViaCentredness() : tw::Component(tw::TickUpdate) {}

void OpacityViaCentredness::Awake() {
    _group = GetComponent<tw::CanvasGroup>();
}

void OpacityViaCentredness::Update() {
    const ::Scroller* scroller = GameCore ? GameCore->Scroller.Get() : nullptr;
    if (!scroller || !_group) return;
    const float t = CamFocus ? CamFocus->T : 1.0f;
    // Because the factors multiply, either curve at 0 hides the group: 0.5 for centring and 0.5
    // for focus give 0.25. The product is not clamped here.
    _group->Alpha = CenteringEase(scroller->AbsCentredness) * FocusEase(t);
}

void OpacityViaCentredness::Reflect(tw::TypeBuilder<OpacityViaCentredness>& type) {
    type.Field("GameCore", &OpacityViaCentredness::GameCore)
        .Field("CamFocus", &OpacityViaCentredness::CamFocus)
        .Field("CenteringEase", &OpacityViaCentredness::CenteringEase)
        .Field("FocusEase", &OpacityViaCentredness::FocusEase);
}

TW_REGISTER_COMPONENT(OpacityViaCentredness)
