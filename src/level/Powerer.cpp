/*
 * Registers Powerer for reflection, exposing its two references on top of what Power reflects.
 */
#include "level/Powerer.h"

#include "core/GameCore.h"
#include "core/StateController.h"

void Powerer::Reflect(tw::TypeBuilder<Powerer>& type) {
    type.Base<::Power>()
        .Field("GameCore", &Powerer::GameCore)
        .Field("StateController", &Powerer::StateController);
}

TW_REGISTER_COMPONENT(Powerer)
