#pragma once
#include "level/SceneObject.h"

namespace tw {
class Animator;
class AudioEmitter;
}  // namespace tw
class VictoryZone;
class BeatCounter;
class SoundPrompter;
class HapticPrompter;

// The dance at the goal: a pose 0.7 s after the ball is in, then one jump per beat of the level's music,
// three jumps, and the victory is accepted. Its clips raise ReadyToDance (the pose is reached) and
// DoneJump (a jump ended). Leaving the level mid-dance still accepts the victory, once.
class VictoryDanceAnimator : public SceneObject {
public:
    tw::Ref<::VictoryZone> VictoryZone;  // authored: the goal to confirm
    tw::Ref<tw::AudioEmitter> Emitter;   // the sound of each jump (authored)
    tw::Ref<tw::Animator> _animator;     // the dancer's controller, wired in the level

    static constexpr float PoseDelay = 0.7f;  // seconds, before the pose and before it is released
    static constexpr int Jumps = 3;

    void DoDance();
    void Jump();
    void StopDancing();
    // Animation events.
    void ReadyToDance();
    void DoneJump();

    bool Dancing() const { return _currentlyDancing; }
    int JumpCount() const { return _jumpCount; }

    void Prepare() override;
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<VictoryDanceAnimator>& type);

private:
    tw::Routine StartPose();
    tw::Routine ReleasePose();
    void StopListening();

    int _danceId = 0;
    int _jumpId = 0;
    int _jumpCount = 0;
    tw::Ref<::BeatCounter> _beatCounter;
    tw::Ref<SoundPrompter> _sound;
    tw::Ref<HapticPrompter> _haptic;
    tw::Ref<::BeatCounter> _listening;  // the counter Jump is subscribed to
    bool _midJump = false;
    bool _currentlyDancing = false;
};
