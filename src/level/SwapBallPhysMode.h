#pragma once
#include "level/TriggerReactor.h"

// Switched off: it only reports the collision mode it would have set.
class SwapBallPhysMode : public TriggerReactor {
public:
    int DynamicOrSpeculative = 0;

    void Entered() override;

    static void Reflect(tw::TypeBuilder<SwapBallPhysMode>& type);
};
