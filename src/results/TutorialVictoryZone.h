#pragma once
#include "results/VictoryZone.h"

// The tutorial's goal: reports the tutorial completed and leaves its own level, without a clock and
// without moving the carousel.
class TutorialVictoryZone : public VictoryZone {
public:
    void Aftermath() override;

    static void Reflect(tw::TypeBuilder<TutorialVictoryZone>& type);
};
