/*
 * Scales the node along a curve while a timer runs from 0 to just past 1. The x and y scale are
 * written on every update, pulsing or not, so changes made to them elsewhere do not last.
 */
#include "ui/ButtonPulse.h"

#include <algorithm>

#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void ButtonPulse::Init() {
    LiveCoreObject::Init();
    _initialScale = glm::vec2(GetNode()->LocalScale());
}

void ButtonPulse::CoreUpdate() {
    if (_isPulsing) {
        _timer += DeltaTime * Speed;
        if (_timer > 1.0f) _isPulsing = false;
    }
    // From 1.0 to a MaxScale of 1.2, a curve value of 0.5 gives 1.1.
    const glm::vec2 scale = glm::mix(_initialScale, MaxScale, std::clamp(PulseEase(_timer), 0.0f, 1.0f));
    // z keeps its value: a flat z would make the node's matrix singular and its touches miss.
    GetNode()->SetLocalScale({scale, GetNode()->LocalScale().z});
}

void ButtonPulse::Pulse() {
    if (_isPulsing) return;
    tw::Log::Info("pulsing");
    _isPulsing = true;
    // The last pulse left the timer above 1.
    _timer = 0.0f;
}

void ButtonPulse::Reflect(tw::TypeBuilder<ButtonPulse>& type) {
    type.Base<LiveCoreObject>()
        .Field("Speed", &ButtonPulse::Speed)
        .Field("MaxScale", &ButtonPulse::MaxScale)
        .Field("PulseEase", &ButtonPulse::PulseEase)
        .Method("Pulse", &ButtonPulse::Pulse);
}

TW_REGISTER_COMPONENT(ButtonPulse)
