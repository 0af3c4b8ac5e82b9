#pragma once
#include "audio/SoundSensor.h"

// A surface zone: while the ball touches geometry on the HitLayers it rolls and knocks with SurfaceType;
// leaving gives it back its DefaultSurface (not whatever it had before).
class RollSurfaceChanger : public SoundSensor {
public:
    int SurfaceType = 0;

    void Prepare() override;
    // Puts the ball on `surface` now, whatever it touches.
    void ChangeSurface(int surface);

    static void Reflect(tw::TypeBuilder<RollSurfaceChanger>& type);

protected:
    void Ground() override;
    void Unground() override;

private:
    int _defaultSurface = 2;
};
