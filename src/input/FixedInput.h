#pragma once
#include "input/InputSource.h"

// The always-on source: its Output is the level power's Onness, for contraptions that run without the
// finger.
class FixedInput : public InputSource {
public:
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<FixedInput>& type);
};
