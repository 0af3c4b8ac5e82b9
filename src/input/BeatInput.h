#pragma once
#include "input/InputSource.h"

class BeatCounter;

// An input signal driven by the level's game beats instead of the finger. Listens to the counter's
// DoBeat only while its level is active.
class BeatInput : public InputSource {
public:
    tw::Ref<::BeatCounter> BeatCounter;

    void Activate() override;
    void Deactivate() override;
    virtual void CountBeat() { ++_beatCount; }

    static void Reflect(tw::TypeBuilder<BeatInput>& type);

protected:
    int _beatCount = 0;
};
