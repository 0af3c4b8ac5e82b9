#include "contraptions/Launch_Finger.h"

#include "input/InputSource.h"
#include "platform/os/Log.h"

std::span<const tw::EnumName<Launch_Finger::FingerValue>> EnumNamesOf(Launch_Finger::FingerValue) {
    static constexpr tw::EnumName<Launch_Finger::FingerValue> names[] = {
        {Launch_Finger::FingerValue::Up, "Up"}, {Launch_Finger::FingerValue::Down, "Down"}};
    return names;
}

void Launch_Finger::Activate() {
    _onUp = OnUpOrDown == FingerValue::Up;
    if (_onUp && !InputSource)
        tw::Log::Info("<color=red><b>Must assign source if finger Up!!!!!!!!!!!</b></color>");
}

void Launch_Finger::OnTap() {
    TapRule();
}

void Launch_Finger::OnRelease() {
    ReleaseRule();
}

void Launch_Finger::TapRule() {
    if (!_onUp && BallInside() && !CoolingDown) Launch(1.0f);
}

void Launch_Finger::ReleaseRule() {
    const ::InputSource* source = InputSource.Get();
    if (_onUp && source && BallInside() && !CoolingDown) Launch(source->Output);
}

void Launch_Finger::Reflect(tw::TypeBuilder<Launch_Finger>& type) {
    type.Base<Launcher>()
        .Field("InputSource", &Launch_Finger::InputSource)
        .Field("OnUpOrDown", &Launch_Finger::OnUpOrDown);
}

TW_REGISTER_COMPONENT(Launch_Finger)
