#pragma once
#include "contraptions/Launcher.h"

// Fires only when another object calls Launch (the dispenser's launcher).
class Launch_General : public Launcher {
public:
    static void Reflect(tw::TypeBuilder<Launch_General>& type);
};
