#pragma once
#include "contraptions/Launcher.h"

// Fires at full thrust when scene content (an animation or a control) calls TriggerLaunch.
class Launch_Triggered : public Launcher {
public:
    void TriggerLaunch() { Launch(1.0f); }

    static void Reflect(tw::TypeBuilder<Launch_Triggered>& type);
};
