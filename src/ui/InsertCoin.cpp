/*
 * A press does nothing: DoThing leaves out even UIButton's own action.
 */
#include "ui/InsertCoin.h"

void InsertCoin::DoThing() {}

void InsertCoin::Reflect(tw::TypeBuilder<InsertCoin>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(InsertCoin)
