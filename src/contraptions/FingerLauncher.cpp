/*
 * Decides on a tap or a release whether to fire and how strongly. TapRule and ReleaseRule test
 * FiresOnRelease in opposite senses, so a given mode answers to only one of the two gestures.
 */
#include "contraptions/FingerLauncher.h"

#include "input/InputSource.h"

std::span<const tw::EnumName<FingerLauncher::FingerValue>> EnumNamesOf(FingerLauncher::FingerValue) {
    // Static, so the returned span stays valid.
    static constexpr tw::EnumName<FingerLauncher::FingerValue> names[] = {
        {FingerLauncher::FingerValue::Up, "Up"}, {FingerLauncher::FingerValue::Down, "Down"}};
    return names;
}

void FingerLauncher::TapRule() {
    if (!FiresOnRelease() && BallInside() && !CoolingDown) Launch(1.0f);
}

void FingerLauncher::ReleaseRule() {
    const ::InputSource* source = InputSource.Get();
    // Output is sampled at the release and kept through any Delay: 0.6 with a MaxThrust of 10
    // gives an impulse of 6.
    if (FiresOnRelease() && source && BallInside() && !CoolingDown) Launch(source->Output);
}

void FingerLauncher::WarnIfUpWithoutSource(tw::LogLevel level) const {
    if (OnUpOrDown == FingerValue::Up && !InputSource)
        tw::Log::Write(level, "<color=red><b>Must assign source if finger Up!!!!!!!!!!!</b></color>");
}

void FingerLauncher::Reflect(tw::TypeBuilder<FingerLauncher>& type) {
    type.Base<Launcher>()
        .Field("InputSource", &FingerLauncher::InputSource)
        .Field("OnUpOrDown", &FingerLauncher::OnUpOrDown);
}

TW_REGISTER_COMPONENT(FingerLauncher)
