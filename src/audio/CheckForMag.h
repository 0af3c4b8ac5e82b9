#pragma once
#include "audio/SoundSensor.h"

class SoundPrompter;

// The magnet grab: clicks ("event:/SFX/Ball/BallMagGrab") when the ball comes to touch a magnet (the
// sensor's HitLayers name the magnets' layer).
class CheckForMag : public SoundSensor {
public:
    void Prepare() override;

    static void Reflect(tw::TypeBuilder<CheckForMag>& type);

protected:
    void Ground() override;

private:
    tw::Ref<SoundPrompter> _sounds;
};
