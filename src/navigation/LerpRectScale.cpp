#include "navigation/LerpRectScale.h"

#include "navigation/Scroller.h"
#include "platform/scene/Node.h"

LerpRectScale::LerpRectScale() : tw::Component(tw::TickUpdate) {}

void LerpRectScale::Update() {
    if (!Scroller) return;
    const float e = Ease(Scroller->Needle);
    // z keeps its value: a flat (0) z would make the node's matrix singular and its touches miss.
    GetNode()->SetLocalScale({e, e, GetNode()->LocalScale().z});
}

void LerpRectScale::Reflect(tw::TypeBuilder<LerpRectScale>& type) {
    type.Field("Scroller", &LerpRectScale::Scroller).Field("Ease", &LerpRectScale::Ease);
}

TW_REGISTER_COMPONENT(LerpRectScale)
