/*
 * Makes CallLaunch reachable by name, on top of Launcher's reflected members.
 */
#include "contraptions/TriggerLaunch.h"

void TriggerLaunch::Reflect(tw::TypeBuilder<TriggerLaunch>& type) {
    type.Base<Launcher>().Method("CallLaunch", &TriggerLaunch::CallLaunch);
}

TW_REGISTER_COMPONENT(TriggerLaunch)
