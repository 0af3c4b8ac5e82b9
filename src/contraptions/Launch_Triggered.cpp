/*
 * Exposes TriggerLaunch by name through reflection, beside the base launcher's methods.
 */
#include "contraptions/Launch_Triggered.h"

void Launch_Triggered::Reflect(tw::TypeBuilder<Launch_Triggered>& type) {
    type.Base<Launcher>().Method("TriggerLaunch", &Launch_Triggered::TriggerLaunch);
}

TW_REGISTER_COMPONENT(Launch_Triggered)
