#pragma once
#include "audio/BespokeSound.h"

// Base of the bespoke sounds that answer the finger's taps and releases.
class BespokeSoundOnInput : public BespokeSound {
public:
    static void Reflect(tw::TypeBuilder<BespokeSoundOnInput>& type);
};
