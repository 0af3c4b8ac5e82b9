#pragma once
#include "audio/SoundSensor.h"

// Silences the roll ("BallRollBlocked" 1) while the ball touches geometry on the HitLayers.
class SilentRollZone : public SoundSensor {
public:
    static void Reflect(tw::TypeBuilder<SilentRollZone>& type);

protected:
    void Ground() override;
    void Unground() override;
};
