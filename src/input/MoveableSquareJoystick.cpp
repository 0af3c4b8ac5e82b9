/*
 * Converts finger movement in pixels into a 2D output. Begin fixes the square's size and anchor
 * signs, which the later steps rely on. OnTap places the square around the touch, CoreUpdate drags
 * it and recalculates the output while the finger is held, and OnRelease records where a spring
 * back starts. Internally positions are square units, -1..1 from the centre; Anchored and
 * RecalculateOutput convert between those and the anchored output.
 */
#include "input/MoveableSquareJoystick.h"

#include <algorithm>

#include "core/GameCore.h"
#include "input/InputChecker.h"
#include "platform/input/Input.h"
#include "platform/os/Screen.h"

std::span<const tw::EnumName<MoveableSquareJoystick::AnchorDirection>> EnumNamesOf(
    MoveableSquareJoystick::AnchorDirection) {
    using A = MoveableSquareJoystick::AnchorDirection;
    // Static storage keeps the table alive after the returned span leaves this function.
    static constexpr tw::EnumName<A> names[] = {{A::Center, "Center"},
                                                {A::TopLeft, "TopLeft"},
                                                {A::TopRight, "TopRight"},
                                                {A::BotLeft, "BotLeft"},
                                                {A::BotRight, "BotRight"}};
    return names;
}

void MoveableSquareJoystick::Activate() {
    if (InputChecker* f = Finger.Get()) {
        f->TapEvent.Subscribe(this, &MoveableSquareJoystick::OnTap);
        f->ReleaseEvent.Subscribe(this, &MoveableSquareJoystick::OnRelease);
    }
}

void MoveableSquareJoystick::Deactivate() {
    // Finger is looked up again here, so it must still be the one subscribed to in Activate, or
    // the old subscriptions remain.
    if (InputChecker* f = Finger.Get()) {
        f->TapEvent.Unsubscribe(this, &MoveableSquareJoystick::OnTap);
        f->ReleaseEvent.Unsubscribe(this, &MoveableSquareJoystick::OnRelease);
    }
}

void MoveableSquareJoystick::Begin() {
    if (GameCore && GameCore->Device == ::GameCore::TypeOfDevice::Ipad) _squareToScreenRatio = 0.16f;
    // The side is a fraction of the screen width measured here once; a later change of width has
    // no effect until Begin runs again.
    _squareSize = _squareToScreenRatio * static_cast<float>(tw::Screen::Width());
    switch (Anchor) {
        case AnchorDirection::Center:
            _anchorDirection = {0.0f, 0.0f};
            break;
        case AnchorDirection::TopLeft:
            _anchorDirection = {-1.0f, 1.0f};
            break;
        case AnchorDirection::TopRight:
            _anchorDirection = {1.0f, 1.0f};
            break;
        case AnchorDirection::BotLeft:
            _anchorDirection = {-1.0f, -1.0f};
            break;
        case AnchorDirection::BotRight:
            _anchorDirection = {1.0f, -1.0f};
            break;
    }
}

glm::vec2 MoveableSquareJoystick::Anchored(const glm::vec2& v) const {
    // The centre anchor has zero signs, which would wipe out the value below, and its output is
    // already in square units.
    if (Anchor == AnchorDirection::Center) return v;
    // Inverse of the corner formula in RecalculateOutput, relying on each sign being 1 or -1. For
    // BotLeft, 0.75 becomes -(1.5 - 1) * -1 = 0.5, and (1 + 0.5) / 2 gives 0.75 again.
    return -(2.0f * v - glm::vec2(1.0f)) * _anchorDirection;
}

void MoveableSquareJoystick::OnTap() {
    _dotInitialPosition = tw::Input::PointerPosition();
    _trueOutput = Anchored(_vectorOutput);
    const float h = _squareSize / 2.0f;
    if (MaintainOffset) {
        _outputOffset = -_trueOutput * h;
        // Places the centre so that the touch already stands at the current output. With h = 100
        // and 0.5 on x, the centre lies 50 pixels left of the finger.
        _squareCenter = _dotInitialPosition - _trueOutput * h;
    } else {
        // Puts the finger two half-sides out towards the anchor corner. The next held update
        // clamps that to the corner, so the output starts at 0, and drags the square until the
        // finger is on its corner. For the centre anchor the offset is zero and the square is
        // centred on the touch.
        _outputOffset = -2.0f * h * _anchorDirection;
        _squareCenter = _dotInitialPosition + _outputOffset;
    }
}

void MoveableSquareJoystick::OnRelease() {
    _timeElapsed = 0.0f;
    _outputOnrelease = _vectorOutput;
}

void MoveableSquareJoystick::CoreUpdate() {
    const InputChecker* finger = Finger.Get();
    if (finger && finger->Held) {
        _dotCurrentPosition = tw::Input::PointerPosition();
        _dotFromCenterDisplacement = _dotCurrentPosition - _squareCenter;
        const glm::vec2 d = _dotFromCenterDisplacement;
        const float h = _squareSize / 2.0f;
        // The square is dragged along; the output uses this frame's displacement, clamped.
        if (d.x > h) _squareCenter.x += d.x - h;
        // With h = 100 and d.x = -130 the centre moves 30 pixels left, which leaves the finger
        // exactly on the edge.
        if (d.x < -h) _squareCenter.x -= -d.x - h;
        if (d.y > h) _squareCenter.y += d.y - h;
        if (d.y < -h) _squareCenter.y -= -d.y - h;
        RecalculateOutput(d);
    } else if (finger && finger->None && SpringBack) {
        _timeElapsed += DeltaTime;
        const float t = RevertDuration > 0.0f ? std::clamp(_timeElapsed / RevertDuration, 0.0f, 1.0f) : 0.0f;
        // Linear return from the value stored at release: 0.8 released with a duration of 0.5 s is
        // 0.4 after 0.25 s.
        _vectorOutput = _outputOnrelease + (glm::vec2(0.0f) - _outputOnrelease) * t;
    }
    Output = _vectorOutput;
}

void MoveableSquareJoystick::RecalculateOutput(const glm::vec2& d) {
    const float h = _squareSize / 2.0f;
    // A square without size reads as its middle instead of dividing by zero.
    const glm::vec2 c = h > 0.0f ? glm::clamp(d / h, glm::vec2(-1.0f), glm::vec2(1.0f)) : glm::vec2(0.0f);
    _trueOutput = c;
    // For a corner, the anchor itself gives 0 and the opposite corner 1: with TopLeft, c = (-1, 1)
    // yields (0, 0) and c = (1, -1) yields (1, 1).
    if (Anchor == AnchorDirection::Center)
        _vectorOutput = c;
    else
        _vectorOutput = (glm::vec2(1.0f) - _anchorDirection * c) * 0.5f;
}

void MoveableSquareJoystick::Reflect(tw::TypeBuilder<MoveableSquareJoystick>& type) {
    type.Base<LiveCoreObject>()
        .Field("Finger", &MoveableSquareJoystick::Finger)
        .Field("Anchor", &MoveableSquareJoystick::Anchor)
        .Field("MaintainOffset", &MoveableSquareJoystick::MaintainOffset)
        .Field("SpringBack", &MoveableSquareJoystick::SpringBack)
        .Field("RevertDuration", &MoveableSquareJoystick::RevertDuration);
}

TW_REGISTER_COMPONENT(MoveableSquareJoystick)
