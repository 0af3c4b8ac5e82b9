#include "tutorial/ScaleText.h"

#include <array>

#include "input/InputSource.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/ControlsTips.h"

namespace {
constexpr float kSwell = 0.2f;  // extra scale at a full signal
constexpr std::array<tw::EnumName<ScaleText::Mode>, 3> kModes{{
    {ScaleText::Mode::Tap, "Tap"},
    {ScaleText::Mode::Hold, "Hold"},
    {ScaleText::Mode::Release, "Release"},
}};
}  // namespace

std::span<const tw::EnumName<ScaleText::Mode>> EnumNamesOf(ScaleText::Mode) {
    return kModes;
}

void ScaleText::Init() {
    _rect = GetComponent<tw::RectTransform>();
    if (ControlsTips) ControlsTips->Grabbed.Subscribe(this, &ScaleText::SetInputs);
}

void ScaleText::Finish() {
    if (ControlsTips) ControlsTips->Grabbed.Unsubscribe(this, &ScaleText::SetInputs);
}

void ScaleText::SetInputs() {
    if (!ControlsTips) return;
    InputSource = Type == Mode::Tap ? ControlsTips->Tap : ControlsTips->HoldAndRelease;
    _on = true;
}

void ScaleText::CoreUpdate() {
    if (!_on) return;
    // The level that lent the input may have gone; the illustration then rests.
    const ::InputSource* source = InputSource.Get();
    const float s = 1.0f + kSwell * (source ? source->Output : 0.0f);
    GetNode()->SetLocalScale(glm::vec3(s));
}

void ScaleText::Reflect(tw::TypeBuilder<ScaleText>& type) {
    type.Base<LiveCoreObject>()
        .Field("ControlsTips", &ScaleText::ControlsTips)
        .Field("Type", &ScaleText::Type);
}

TW_REGISTER_COMPONENT(ScaleText)
