#pragma once
#include "level/SceneObject.h"

// Puts its node on a physics layer when the level is first prepared.
class ForceLayer : public SceneObject {
public:
    int Layer = 0;  // authored physics layer number

    void Prepare() override;

    static void Reflect(tw::TypeBuilder<ForceLayer>& type);
};
