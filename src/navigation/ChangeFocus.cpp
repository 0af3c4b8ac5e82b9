/*
 * Eases a focus value between 0 and 1 in answer to the carousel's focus and unfocus events. The
 * events only set a target and restart the timer; CoreUpdate does the moving.
 */
#include "navigation/ChangeFocus.h"

#include <algorithm>

#include "core/GameCore.h"
#include "navigation/Scroller.h"

void ChangeFocus::Awake() {
    _timer = 1.0f;
}

void ChangeFocus::OnEnable() {
    SubscribeToCarousel();
}

void ChangeFocus::PreInit() {
    if (IsActiveAndEnabled()) SubscribeToCarousel();
}

void ChangeFocus::SubscribeToCarousel() {
    ::Scroller* scroller = GameCore ? GameCore->Scroller.Get() : nullptr;
    // Both OnEnable and PreInit come here, so the remembered scroller also guards against
    // subscribing twice.
    if (!scroller || _subscribed) return;
    scroller->FocusEvent.Subscribe(this, &ChangeFocus::ZoomIn);
    scroller->UnfocusEvent.Subscribe(this, &ChangeFocus::ZoomOut);
    _subscribed = scroller;
}

void ChangeFocus::OnDisable() {
    // Uses the scroller that was subscribed to, which need not be the one GameCore holds now.
    if (::Scroller* scroller = _subscribed.Get()) {
        scroller->FocusEvent.Unsubscribe(this, &ChangeFocus::ZoomIn);
        scroller->UnfocusEvent.Unsubscribe(this, &ChangeFocus::ZoomOut);
    }
    _subscribed = {};
}

void ChangeFocus::CoreUpdate() {
    if (_timer >= 1.0f) return;
    _timer += DeltaTime * FocusSpeed;
    const float k = std::clamp(_timer, 0.0f, 1.0f);
    // At FocusSpeed 2 and 0.1 s frames, k is 0.2, 0.4, 0.6 and so on, taking the value from 0 to
    // 0.2, 0.52 and 0.808. At k = 1 the whole gap closes.
    _focusValue += (static_cast<float>(targetVal) - _focusValue) * k;
}

void ChangeFocus::Zoom(bool inOrOut) {
    _timer = 0.0f;
    targetVal = inOrOut ? 1 : 0;
}

void ChangeFocus::Reflect(tw::TypeBuilder<ChangeFocus>& type) {
    type.Base<LiveCoreObject>()
        .Field("FocusSpeed", &ChangeFocus::FocusSpeed)
        .Method("ZoomIn", &ChangeFocus::ZoomIn)
        .Method("ZoomOut", &ChangeFocus::ZoomOut)
        .Method("Zoom", &ChangeFocus::Zoom);
}

TW_REGISTER_COMPONENT(ChangeFocus)
