#pragma once
#include "ui/UIButton.h"

namespace tw {
class CanvasRenderer;
}

// Reads the cloud copy again and, when it can, makes it the game's progress and boots the game on it.
// Greyed out (label at half alpha) and without effect when the cloud copy already loaded at boot.
class PullCloudData : public UIButton {
public:
    tw::Ref<tw::CanvasRenderer> _text;  // authored: the label

    void Init() override;
    void DoThing() override;
    bool Enabled() const { return _enabled; }

    static void Reflect(tw::TypeBuilder<PullCloudData>& type);

private:
    void Loaded(bool success);

    bool _enabled = false;
};
