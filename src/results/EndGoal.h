#pragma once
#include "level/SceneObject.h"

namespace tw {
class MeshRenderer;
}
class VictoryZone;

// The goal's light: on whenever the level begins, out at the victory.
class EndGoal : public SceneObject {
public:
    tw::Ref<tw::MeshRenderer> LightRenderer;
    tw::Ref<::VictoryZone> VictoryZone;

    void TurnOnLight();
    void TurnOffLight();

    void Begin() override { TurnOnLight(); }
    void Activate() override;
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<EndGoal>& type);

private:
    tw::Ref<::VictoryZone> _wired;
};
