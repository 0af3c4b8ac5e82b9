/*
 * Copies the gradient manager's blended colour to a graphic. Update asks the virtual Target for
 * that graphic each time, so a subclass can redirect the colour by overriding the lookup alone.
 */
#include "ui/LerpImageColor.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "theming/GradientManager.h"

void LerpImageColor::Update() {
    const GradientManager* gradient = Gradient.Get();
    tw::Graphic* target = Target();
    if (gradient && target) target->Color = gradient->LerpedColor.ToVec4();
}

tw::Graphic* LerpImageColor::Target() const {
    return GetNode()->GetComponent<tw::Image>();
}

void LerpImageColor::Reflect(tw::TypeBuilder<LerpImageColor>& type) {
    type.Field("Gradient", &LerpImageColor::Gradient);
}

TW_REGISTER_COMPONENT(LerpImageColor)
