/*
 * Declares the beat-programmed signal: authored speeds, easing and beat entries, plus the running
 * state derived from them. Beats choose the direction through CountBeat, and fixed steps move the
 * output through CommenceFixedUpdate.
 */
#pragma once
#include <array>
#include <span>

#include "input/BeatInput.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/event/Event.h"
#include "platform/reflect/FieldCodec.h"

// A signal that rises and falls by a program of up to 12 beats, shaped by an easing.
class AdvancedBeatInput : public BeatInput {
public:
    enum class Curve : int { Linear = 0, SCurve = 1, Manual = 2, HalfSin = 3, Sin = 4 };
    // None means no change, not a stop: the ramp keeps heading the way it was.
    enum class OutputChangeProgram : int { None = 0, Up = 1, Down = 2 };

    // Entries beyond this count are not played; with 8, Beat9 to Beat12 are ignored.
    int Phases = 8;  // 1..12
    float IncreaseSpeed = 1.0f;
    float DecreaseSpeed = 1.0f;
    Curve Easing = Curve::Linear;
    tw::AnimationCurve ManualUp = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Read at the ramp's own position, which runs from 1 to 0 while falling, so the curve is
    // traversed right to left.
    tw::AnimationCurve ManualDown = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
    OutputChangeProgram Beat1 = OutputChangeProgram::None, Beat2 = OutputChangeProgram::None,
                        Beat3 = OutputChangeProgram::None, Beat4 = OutputChangeProgram::None,
                        Beat5 = OutputChangeProgram::None, Beat6 = OutputChangeProgram::None,
                        Beat7 = OutputChangeProgram::None, Beat8 = OutputChangeProgram::None,
                        Beat9 = OutputChangeProgram::None, Beat10 = OutputChangeProgram::None,
                        Beat11 = OutputChangeProgram::None, Beat12 = OutputChangeProgram::None;
    // Working copy of Beat1 to Beat12, indexed from 0.
    std::array<OutputChangeProgram, 12> ChangePrograms{};
    OutputChangeProgram CurrentChange = OutputChangeProgram::None;
    tw::Event<bool> Changed;  // true: now rising
    // While set, the output falls whatever the program says; Activate clears it.
    bool WindingDown = false;

    void Prepare() override;
    void Activate() override;
    void CountBeat() override;
    void CommenceFixedUpdate() override;
    void Switch(bool increasing);
    float EasedOutput(float t) const;

    static void Reflect(tw::TypeBuilder<AdvancedBeatInput>& type);
    // Being friends, these are found by argument-dependent lookup from the enum type alone.
    friend std::span<const tw::EnumName<Curve>> EnumNamesOf(Curve);
    friend std::span<const tw::EnumName<OutputChangeProgram>> EnumNamesOf(OutputChangeProgram);

private:
    void CopyPrograms();
    void CheckProgram();

    tw::AnimationCurve _sCurve = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool _increase = false;
    // Last eased value, kept to measure the change per step.
    float _outputLastFrame = 0.0f;
    float _outputDifference = 0.0f;
};
