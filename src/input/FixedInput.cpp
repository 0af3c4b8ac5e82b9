/*
 * Refreshes Output on every update; while no Power is assigned, Output keeps its last value.
 */
#include "input/FixedInput.h"

#include "level/Power.h"

void FixedInput::CommenceUpdate() {
    if (::Power* power = Power.Get()) Output = power->Onness;
}

void FixedInput::Reflect(tw::TypeBuilder<FixedInput>& type) {
    type.Base<InputSource>();
}

TW_REGISTER_COMPONENT(FixedInput)
