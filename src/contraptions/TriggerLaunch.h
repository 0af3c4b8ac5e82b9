#pragma once
#include "contraptions/Launcher.h"

// Fires at full thrust as soon as the ball enters its volume, or when CallLaunch is called.
class TriggerLaunch : public Launcher {
public:
    void Entered() override { Launch(1.0f); }
    void CallLaunch() { Launch(1.0f); }

    static void Reflect(tw::TypeBuilder<TriggerLaunch>& type);
};
