#include "contraptions/Launch_ToTarget.h"

#include "input/InputSource.h"
#include "platform/os/Log.h"

std::span<const tw::EnumName<Launch_ToTarget::FingerValue>> EnumNamesOf(Launch_ToTarget::FingerValue) {
    static constexpr tw::EnumName<Launch_ToTarget::FingerValue> names[] = {
        {Launch_ToTarget::FingerValue::Up, "Up"}, {Launch_ToTarget::FingerValue::Down, "Down"}};
    return names;
}

void Launch_ToTarget::Activate() {
    Launcher::Activate();
    if (OnUpOrDown == FingerValue::Up && !InputSource)
        tw::Log::Error("<color=red><b>Must assign source if finger Up!!!!!!!!!!!</b></color>");
}

void Launch_ToTarget::OnTap() {
    if (OnUpOrDown == FingerValue::Down && BallInside() && !CoolingDown) Launch(1.0f);
}

void Launch_ToTarget::OnRelease() {
    const ::InputSource* source = InputSource.Get();
    if (OnUpOrDown == FingerValue::Up && source && BallInside() && !CoolingDown) Launch(source->Output);
}

void Launch_ToTarget::Reflect(tw::TypeBuilder<Launch_ToTarget>& type) {
    type.Base<Launcher>()
        .Field("InputSource", &Launch_ToTarget::InputSource)
        .Field("OnUpOrDown", &Launch_ToTarget::OnUpOrDown);
}

TW_REGISTER_COMPONENT(Launch_ToTarget)
