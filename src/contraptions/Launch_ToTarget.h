#pragma once
#include "contraptions/FingerLauncher.h"

// The finger rule with the volume's events heard as any reactor's and the mode read at every tap and
// release.
class Launch_ToTarget : public FingerLauncher {
public:
    void Activate() override;

    static void Reflect(tw::TypeBuilder<Launch_ToTarget>& type);

protected:
    bool FiresOnRelease() const override { return OnUpOrDown == FingerValue::Up; }
};
