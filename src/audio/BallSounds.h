#pragma once
#include "level/SceneObject.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/EventInstance.h"

class BallObj;
class BallSoundManager;
class HapticPrompter;
class SoundPrompter;

// The ball's own sounds, on the ball controller's node: a knock on every reported hit (louder and
// brighter with speed, coloured by the surface it last rolled on, with a haptic pulse for hard hits) and
// one long roll sound that the sensors start and stop and whose pitch and level follow global
// parameters. The sounds switch is asked at every hit and every roll start or stop.
class BallSounds : public SceneObject {
public:
    tw::Ref<::BallObj> BallObj;
    tw::Ref<::BallSoundManager> BallSoundManager;
    int DefaultSurface = 2;  // the surface type at level start

    void Prepare() override;
    void Activate() override;
    void Begin() override;
    void Deactivate() override;

    // `speed` 0..1 of the ball's maximum; `haptic` for hits hard enough to be felt.
    void PlayHitSound(float speed, bool haptic);
    void Pulse(float speed, int type);
    void ChangeRollSurface(int surfaceType);
    void SetRollSpeed(float speed);
    void StartRollSound();
    void StopRollSound();
    void MuteRoll(bool muted);

    int CurrentSurface() const { return _currentSurface; }
    const tw::EventInstance& RollInstance() const { return _rollInstance; }
    // The haptic frequency of a surface type: 3.0 for type 2, 0.9 for type 1, 0.7 for the others.
    static float PulseFrequency(int surfaceType);
    // "BallImpactVelocity" for a hit speed: clamp01(speed) · 2.98.
    static float ImpactVelocity(float speed);

    static void Reflect(tw::TypeBuilder<BallSounds>& type);

private:
    bool SoundsOn() const;

    tw::EventInstance _hitInstance, _rollInstance, _dragInstance;
    int _currentSurface = 2;
    tw::ParameterId _impactSpeedId, _rollSpeedId, _rollSurfaceId, _impactSurfaceId, _ballMutedId;
    tw::Ref<HapticPrompter> _haptics;
    tw::Ref<SoundPrompter> _sounds;
    tw::Ref<::BallObj> _heard;  // the ball whose hits are subscribed
    tw::Ref<::BallCore> _watched;
};
