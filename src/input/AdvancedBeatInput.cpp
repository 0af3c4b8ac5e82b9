/*
 * Turns a beat program into a smoothly moving output. Each game beat selects a program entry,
 * which may flip the direction; each fixed step then moves a linear ramp that way and publishes
 * its eased value. The direction flag links the two halves, and Changed is raised when a beat
 * flips it or Switch is called.
 */
#include "input/AdvancedBeatInput.h"

#include <cmath>
#include <numbers>

#include "platform/os/Log.h"

void AdvancedBeatInput::Prepare() {
    if (Phases < 1 || Phases > 12) {
        // The program has 12 slots; anything else is a content error, read as the nearest valid length.
        tw::Log::Error("<color=red>Phases must be 1 to 12</color>");
        Phases = Phases < 1 ? 1 : 12;
    }
}

// Runs on activation and on every beat, so an edit to a Beat field counts from the next beat,
// while a direct write to ChangePrograms is overwritten.
void AdvancedBeatInput::CopyPrograms() {
    ChangePrograms = {Beat1, Beat2, Beat3, Beat4, Beat5, Beat6, Beat7, Beat8, Beat9, Beat10, Beat11, Beat12};
}

void AdvancedBeatInput::Activate() {
    BeatInput::Activate();
    CopyPrograms();
    _beatCount = 999;  // the first beat after any activation lands on Beat1
    // None makes the CheckProgram call below leave the direction alone; _increase carries over
    // from the previous activation.
    CurrentChange = OutputChangeProgram::None;
    WindingDown = false;
    CheckProgram();
}

void AdvancedBeatInput::CountBeat() {
    CopyPrograms();
    ++_beatCount;
    // With Phases 4 the index runs 0, 1, 2, 3, 0. The test is >= so that 999 + 1, or a count left
    // beyond a lowered Phases, also wraps to 0.
    if (_beatCount >= Phases) _beatCount = 0;
    CurrentChange = ChangePrograms[static_cast<size_t>(_beatCount)];
    CheckProgram();
}

// Acts only on a flip: Up followed by None and Up raises Changed once, and None keeps the current
// direction.
void AdvancedBeatInput::CheckProgram() {
    if (CurrentChange == OutputChangeProgram::Up && !_increase) {
        _increase = true;
        Changed.Raise(true);
    } else if (CurrentChange == OutputChangeProgram::Down && _increase) {
        _increase = false;
        Changed.Raise(false);
    }
}

// Unlike CheckProgram, raises Changed even when the direction stays the same.
void AdvancedBeatInput::Switch(bool increasing) {
    _increase = increasing;
    Changed.Raise(increasing);
}

float AdvancedBeatInput::EasedOutput(float t) const {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (Easing) {
        case Curve::Linear:
            return t;
        case Curve::SCurve:
            return _sCurve(t);
        case Curve::Manual:
            return _increase ? ManualUp(t) : ManualDown(t);
        case Curve::HalfSin:
            // Gives 0, 0.5 and 1 at t = 0, 0.5 and 1.
            return std::sin(pi * t - pi / 2) * 0.5f + 0.5f;
        case Curve::Sin:
            // Gives 0, 1 and 0 at t = 0, 0.5 and 1, so a single ramp makes a full swell.
            return std::sin(2 * pi * t - pi / 2) * 0.5f + 0.5f;
    }
    return t;
}

// The ramp stays linear in _trueOutput and only Output is eased; feeding the eased value back
// would ease it again each step. At IncreaseSpeed 2 and a 0.02 s step, t gains 0.04 per step and
// takes about 25 steps to rise.
void AdvancedBeatInput::CommenceFixedUpdate() {
    float t = _trueOutput;
    // Winding down overrides the beat direction and stops once the eased Output is no longer above
    // 0.
    if (WindingDown) {
        if (Output > 0.0f) t += DeltaTime * DecreaseSpeed * -3.9f;
    } else if (_increase) {
        t = t < 1.0f ? t + DeltaTime * IncreaseSpeed : 1.0f;
    } else {
        t = t > 0.0f ? t - DeltaTime * DecreaseSpeed : 0.0f;
    }
    _trueOutput = t;
    const float e = EasedOutput(t);
    _outputDifference = std::fabs(e - _outputLastFrame);
    _outputLastFrame = e;
    Output = e;
    // Sums absolute changes, so falling adds as much as rising: a linear trip from 0 to 1 and back
    // adds about 2.
    CumulativeOutput += _outputDifference;
}

namespace {
// The array size is spelled out, so a new enumerator needs both an entry and a larger count.
constexpr std::array<tw::EnumName<AdvancedBeatInput::Curve>, 5> kCurves{
    {{AdvancedBeatInput::Curve::Linear, "Linear"},
     {AdvancedBeatInput::Curve::SCurve, "SCurve"},
     {AdvancedBeatInput::Curve::Manual, "Manual"},
     {AdvancedBeatInput::Curve::HalfSin, "HalfSin"},
     {AdvancedBeatInput::Curve::Sin, "Sin"}}};
constexpr std::array<tw::EnumName<AdvancedBeatInput::OutputChangeProgram>, 3> kPrograms{
    {{AdvancedBeatInput::OutputChangeProgram::None, "None"},
     {AdvancedBeatInput::OutputChangeProgram::Up, "Up"},
     {AdvancedBeatInput::OutputChangeProgram::Down, "Down"}}};
}  // namespace
// The argument only selects the overload; the span views a static table and stays valid.
std::span<const tw::EnumName<AdvancedBeatInput::Curve>> EnumNamesOf(AdvancedBeatInput::Curve) {
    return kCurves;
}
std::span<const tw::EnumName<AdvancedBeatInput::OutputChangeProgram>> EnumNamesOf(
    AdvancedBeatInput::OutputChangeProgram) {
    return kPrograms;
}

void AdvancedBeatInput::Reflect(tw::TypeBuilder<AdvancedBeatInput>& type) {
    type.Base<BeatInput>()
        .Field("Phases", &AdvancedBeatInput::Phases)
        .Field("IncreaseSpeed", &AdvancedBeatInput::IncreaseSpeed)
        .Field("DecreaseSpeed", &AdvancedBeatInput::DecreaseSpeed)
        .Field("Easing", &AdvancedBeatInput::Easing)
        .Field("ManualUp", &AdvancedBeatInput::ManualUp)
        .Field("ManualDown", &AdvancedBeatInput::ManualDown)
        .Field("Beat1", &AdvancedBeatInput::Beat1)
        .Field("Beat2", &AdvancedBeatInput::Beat2)
        .Field("Beat3", &AdvancedBeatInput::Beat3)
        .Field("Beat4", &AdvancedBeatInput::Beat4)
        .Field("Beat5", &AdvancedBeatInput::Beat5)
        .Field("Beat6", &AdvancedBeatInput::Beat6)
        .Field("Beat7", &AdvancedBeatInput::Beat7)
        .Field("Beat8", &AdvancedBeatInput::Beat8)
        .Field("Beat9", &AdvancedBeatInput::Beat9)
        .Field("Beat10", &AdvancedBeatInput::Beat10)
        .Field("Beat11", &AdvancedBeatInput::Beat11)
        .Field("Beat12", &AdvancedBeatInput::Beat12)
        .Method("Switch", &AdvancedBeatInput::Switch);
}

TW_REGISTER_COMPONENT(AdvancedBeatInput)
