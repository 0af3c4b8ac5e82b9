#pragma once
#include "level/Power.h"

class GameCore;
class StateController;

// A Power that also carries references to the core hub and the UI state machine, for authored wiring.
class Powerer : public ::Power {
public:
    tw::Ref<::GameCore> GameCore;
    tw::Ref<::StateController> StateController;

    static void Reflect(tw::TypeBuilder<Powerer>& type);
};
