#include "navigation/LerpRectScale.h"

#include "navigation/Scroller.h"
#include "platform/scene/Node.h"

LerpRectScale::LerpRectScale() : tw::Component(tw::TickUpdate) {}

void LerpRectScale::Update() {
    if (!Scroller) return;
    const float e = Ease(Scroller->Needle);
    GetNode()->SetLocalScale({e, e, 0.0f});
}

void LerpRectScale::Reflect(tw::TypeBuilder<LerpRectScale>& type) {
    type.Field("Scroller", &LerpRectScale::Scroller).Field("Ease", &LerpRectScale::Ease);
}

TW_REGISTER_COMPONENT(LerpRectScale)
