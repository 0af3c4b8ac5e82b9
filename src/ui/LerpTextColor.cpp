/*
 * Redirects the inherited colouring to a text; the Update in LerpImageColor does the rest.
 */
#include "ui/LerpTextColor.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

tw::Graphic* LerpTextColor::Target() const {
    return GetNode()->GetComponent<tw::Text>();
}

void LerpTextColor::Reflect(tw::TypeBuilder<LerpTextColor>& type) {
    type.Base<LerpImageColor>();
}

TW_REGISTER_COMPONENT(LerpTextColor)
