/*
 * A press plays Amp and Freq as they are stored, with no range check here, then logs both; the
 * base action is not run.
 */
#include "ui/HapticButton.h"

#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/services/Haptics.h"

void HapticButton::DoThing() {
    tw::Haptics::PlayEmphasis(Amp, Freq);
    tw::Log::Info(tw::Format("Playing haptic at {0} amp and {1} freq", Amp, Freq));
}

void HapticButton::Reflect(tw::TypeBuilder<HapticButton>& type) {
    type.Base<UIButton>().Field("Amp", &HapticButton::Amp).Field("Freq", &HapticButton::Freq);
}

TW_REGISTER_COMPONENT(HapticButton)
