#pragma once
#include "ui/UIButton.h"

// Stops cloud saving for this session and forgets the cloud copy read at boot.
class ClearCloudCache : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ClearCloudCache>& type);
};
