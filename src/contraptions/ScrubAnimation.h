#pragma once
#include <span>
#include <string>

#include "level/SceneObject.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {
class Animator;
}
class InputSource;

// Plays the animation state AnimName of its node's animator at a time set by signals, every physics
// step: Scrub shows it at the source's output (0 start, 1 end); the loop modes run an accumulator,
// AutoLoop at FixedInput · Speed, LoopOnHold also times the source, ReverseLoopOnHold turns the source's
// 0..1 into backward..forward. Looping clips run on into later loops past 1, and below 0 back round
// through their end. The animation stands still while the level is inactive.
class ScrubAnimation : public SceneObject {
public:
    enum class InputMode : int { Scrub = 0, AutoLoop = 1, LoopOnHold = 2, ReverseLoopOnHold = 3 };

    tw::Ref<::InputSource> InputSource;
    tw::Ref<::InputSource> FixedInput;
    float Speed = 1.0f;  // normalised time per second at full input
    bool Reverse = false;
    InputMode Mode = InputMode::Scrub;
    std::string AnimName;

    void Init() override;
    void Prepare() override;
    void Deactivate() override;
    void CommenceFixedUpdate() override;

    float ScrubValue() const { return _scrubVal; }

    static void Reflect(tw::TypeBuilder<ScrubAnimation>& type);
    friend std::span<const tw::EnumName<InputMode>> EnumNamesOf(InputMode);

private:
    tw::Ref<tw::Animator> anim;
    int _stateId = 0;
    float _accumInput = 0.0f;
    float _scrubVal = 0.0f;
    float _direction = 1.0f;
};
