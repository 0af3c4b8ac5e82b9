/*
 * Fixes the firing mode at activation, so changing OnUpOrDown later waits for the next Activate.
 */
#include "contraptions/Launch_Finger.h"

void Launch_Finger::Activate() {
    _onUp = OnUpOrDown == FingerValue::Up;
    WarnIfUpWithoutSource(tw::LogLevel::Info);
}

void Launch_Finger::Reflect(tw::TypeBuilder<Launch_Finger>& type) {
    type.Base<FingerLauncher>();
}

TW_REGISTER_COMPONENT(Launch_Finger)
