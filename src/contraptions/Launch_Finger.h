#pragma once
#include "contraptions/FingerLauncher.h"

// The finger rule with the mode copied when the level activates, and the ball's presence read from the
// volume's flag: it does not listen to the volume's events.
class Launch_Finger : public FingerLauncher {
public:
    void Activate() override;

    static void Reflect(tw::TypeBuilder<Launch_Finger>& type);

protected:
    bool FiresOnRelease() const override { return _onUp; }

    bool _onUp = false;
};
