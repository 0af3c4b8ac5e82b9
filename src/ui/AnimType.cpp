/*
 * Copies the component's authored preset references into the static slots of AnimStyle, which the
 * whole program shares. Code that reads a slot before this Init has run finds it empty.
 */
#include "ui/AnimType.h"

#include "ui/AnimStyle.h"
#include "ui/UIAnim.h"

// Each slot is overwritten, even by an unset reference, so the last AnimType to initialise decides
// them all. A new preset needs a field, a copy here and an entry in Reflect.
void AnimType::Init() {
    AnimStyle::None = None;
    AnimStyle::ScaleIn = ScaleIn;
    AnimStyle::ScaleOut = ScaleOut;
    AnimStyle::Bwoob = Bwoob;
    AnimStyle::Pulse = Pulse;
    AnimStyle::Rattle = Rattle;
    AnimStyle::SwipeIn = SwipeIn;
    AnimStyle::PushIn = PushIn;
    AnimStyle::PushIn_Large = PushIn_Large;
    AnimStyle::PushInPanel = PushInPanel;
    AnimStyle::Hooray = Hooray;
    AnimStyle::Bah = Bah;
}

void AnimType::Reflect(tw::TypeBuilder<AnimType>& type) {
    type.Base<CoreObject>()
        .Field("None", &AnimType::None)
        .Field("ScaleIn", &AnimType::ScaleIn)
        .Field("ScaleOut", &AnimType::ScaleOut)
        .Field("Bwoob", &AnimType::Bwoob)
        .Field("Pulse", &AnimType::Pulse)
        .Field("Rattle", &AnimType::Rattle)
        .Field("SwipeIn", &AnimType::SwipeIn)
        .Field("PushIn", &AnimType::PushIn)
        .Field("PushIn_Large", &AnimType::PushIn_Large)
        .Field("PushInPanel", &AnimType::PushInPanel)
        .Field("Hooray", &AnimType::Hooray)
        .Field("Bah", &AnimType::Bah);
}

TW_REGISTER_COMPONENT(AnimType)
