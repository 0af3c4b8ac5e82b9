/*
 * Slides a panel between two positions with a coroutine and blocks touches meanwhile. Each public
 * entry first stops the slide in progress and then starts its own, so at most one moves the rect.
 * The shared RaycastBlocker keeps a count, and _holdsBlock records whether this panel has added to
 * it. A slide out ends in UICanvas::Hide, so the panel remains visible on its way.
 */
#include "ui/MoveCanvasIntoView.h"

#include <algorithm>

#include "core/GameCore.h"
#include "platform/scene/World.h"
#include "ui/RaycastBlocker.h"

void MoveCanvasIntoView::PreInit() {
    UICanvas::PreInit();
    _currentPos = OutOfViewPos;
    if (tw::RectTransform* rect = _rect.Get()) rect->AnchoredPosition = OutOfViewPos;
    // Replaces the target before any slide reads it.
    if (SpecialYPosForLongIPhone && GameCore && GameCore->Device == ::GameCore::TypeOfDevice::TallIphone)
        InViewPos = SpecialPos;
}

void MoveCanvasIntoView::Init() {
    UICanvas::Init();
    _blocker = RaycastBlocker::Find(GetWorld());
}

void MoveCanvasIntoView::Finish() {
    // Stopping first gives back a held block, which the ended coroutine could no longer do.
    StopSlide();
    UICanvas::Finish();
}

void MoveCanvasIntoView::Show() {
    UICanvas::Show();
    StopSlide();
    BringIntoView();
}

void MoveCanvasIntoView::Hide() {
    // No longer counted as shown while it slides out, so that a Show from the canvas controller in
    // the meantime is not skipped and brings the panel back.
    Active = false;
    StopSlide();
    ExitView();
}

void MoveCanvasIntoView::SlowShow() {
    StopSlide();
    BringIntoView();
}

// Unlike Hide, leaves Active alone until the slide's end calls the base Hide.
void MoveCanvasIntoView::SlowHide() {
    StopSlide();
    ExitView();
}

void MoveCanvasIntoView::MoveCanvas(bool enter) {
    StopSlide();
    if (enter)
        BringIntoView();
    else
        ExitView();
}

void MoveCanvasIntoView::BringIntoView() {
    Slide(InViewPos, false);
}

void MoveCanvasIntoView::ExitView() {
    Slide(OutOfViewPos, true);
}

void MoveCanvasIntoView::Slide(glm::vec2 target, bool hideAfter) {
    _slide = StartCoroutine(Sliding(target, hideAfter));
}

void MoveCanvasIntoView::StopSlide() {
    // An interrupted slide never reaches its end: its count goes back here, so touches stay blocked
    // exactly while some slide runs.
    StopCoroutine(_slide);
    _slide = {};
    ReleaseBlock();
}

void MoveCanvasIntoView::ReleaseBlock() {
    // Matches each AddBlocker with one RemoveBlocker, however often this is called: both StopSlide
    // and a finished slide come through here.
    if (!_holdsBlock) return;
    _holdsBlock = false;
    if (::RaycastBlocker* blocker = _blocker.Get()) blocker->RemoveBlocker();
}

tw::Routine MoveCanvasIntoView::Sliding(glm::vec2 target, bool hideAfter) {
    if (::RaycastBlocker* blocker = _blocker.Get()) {
        blocker->AddBlocker();
        _holdsBlock = true;
    }
    // Starting from where the rect is now lets a slide that interrupts another continue without a
    // jump.
    if (tw::RectTransform* rect = _rect.Get()) _currentPos = rect->AnchoredPosition;
    float elapsed = 0.0f;
    while (elapsed < Duration) {
        // T is the elapsed share of Duration, 0.1 s of 0.4 s giving 0.25; EaseIn then turns it
        // into the blend between start and target.
        T = Duration > 0.0f ? std::clamp(elapsed / Duration, 0.0f, 1.0f) : 0.0f;
        if (tw::RectTransform* rect = _rect.Get())
            rect->AnchoredPosition = glm::mix(_currentPos, target, EaseIn(T));
        elapsed += GetWorld()->Time().DeltaTime();
        co_await tw::NextFrame{};
    }
    _slide = {};
    // Hidden before the block is released, so the panel takes no touches in between.
    if (hideAfter) UICanvas::Hide();
    ReleaseBlock();
}

void MoveCanvasIntoView::Reflect(tw::TypeBuilder<MoveCanvasIntoView>& type) {
    type.Base<BrassOwl::MenuUI::UICanvas>()
        .Field("InViewPos", &MoveCanvasIntoView::InViewPos)
        .Field("OutOfViewPos", &MoveCanvasIntoView::OutOfViewPos)
        .Field("Duration", &MoveCanvasIntoView::Duration)
        .Field("EaseIn", &MoveCanvasIntoView::EaseIn)
        .Field("SpecialYPosForLongIPhone", &MoveCanvasIntoView::SpecialYPosForLongIPhone)
        .Field("SpecialPos", &MoveCanvasIntoView::SpecialPos)
        .Method("SlowShow", &MoveCanvasIntoView::SlowShow)
        .Method("SlowHide", &MoveCanvasIntoView::SlowHide)
        .Method("MoveCanvas", &MoveCanvasIntoView::MoveCanvas);
}

TW_REGISTER_COMPONENT(MoveCanvasIntoView)
