#pragma once
#include "level/TriggerReactor.h"

// Kills the level's ball when anything enters (which bodies can is the layers' business).
class KillZone : public TriggerReactor {
public:
    void Entered() override { KillBall(); }
    void KillBall();

    static void Reflect(tw::TypeBuilder<KillZone>& type);
};
