#pragma once
#include "level/TriggerReactor.h"

// Catches the ball: stops it as it enters the volume, then pulls it to the magnet's centre and holds it
// there while it is inside. The pull is the full Forcefactor wherever the ball is, except that it brakes
// the ball so that it comes to rest at the centre rather than flying through, and holds it there against
// its weight; a magnet whose Forcefactor is below the ball's weight cannot hold it.
class Magnet : public TriggerReactor {
public:
    float Forcefactor = 0.0f;  // N, the strongest pull

    void Entered() override;
    void CommenceFixedUpdate() override;
    void KillBallMomentum();

    static void Reflect(tw::TypeBuilder<Magnet>& type);
};
