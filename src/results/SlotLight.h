#pragma once
#include "level/SceneObject.h"

namespace tw {
class MeshRenderer;
}

// The light over the coin slot: its light and the lit hole switch on and off together. Off when created
// and whenever the level is left; the coin operator turns it on while a coin may be inserted.
class SlotLight : public SceneObject {
public:
    tw::Ref<tw::MeshRenderer> LightRenderer;
    tw::Ref<tw::MeshRenderer> HoleRenderer;

    void Switch(bool on);
    bool IsOn() const { return _on; }

    void Init() override { Switch(false); }
    void Deactivate() override { Switch(false); }

    static void Reflect(tw::TypeBuilder<SlotLight>& type);

private:
    bool _on = false;
};
