/*
 * Switches the ball's roll surface on contact and puts the default back when contact ends. Prepare
 * takes a copy of the ball's DefaultSurface, so a later change to that field is not noticed until
 * Prepare runs again. Without BallSounds nothing is changed.
 */
#include "audio/RollSurfaceChanger.h"

#include "audio/BallSounds.h"

void RollSurfaceChanger::Prepare() {
    SoundSensor::Prepare();
    if (const ::BallSounds* sounds = BallSounds.Get()) _defaultSurface = sounds->DefaultSurface;
}

void RollSurfaceChanger::ChangeSurface(int surface) {
    if (::BallSounds* sounds = BallSounds.Get()) sounds->ChangeRollSurface(surface);
}

void RollSurfaceChanger::Ground() {
    ChangeSurface(SurfaceType);
}

void RollSurfaceChanger::Unground() {
    ChangeSurface(_defaultSurface);
}

void RollSurfaceChanger::Reflect(tw::TypeBuilder<RollSurfaceChanger>& type) {
    type.Base<SoundSensor>()
        .Field("SurfaceType", &RollSurfaceChanger::SurfaceType)
        .Method("ChangeSurface", &RollSurfaceChanger::ChangeSurface);
}

TW_REGISTER_COMPONENT(RollSurfaceChanger)
