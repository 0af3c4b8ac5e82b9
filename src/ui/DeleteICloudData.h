#pragma once
#include "ui/UIButton.h"

// Deletes the local save file and, when cloud saving is on, the cloud saved game.
class DeleteICloudData : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<DeleteICloudData>& type);
};
