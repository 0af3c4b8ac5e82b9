#pragma once
#include "level/SceneObject.h"

// Puts its node on a physics layer as soon as the level scene is created.
class SetLayerOnInit : public SceneObject {
public:
    int Layer = 0;  // authored physics layer number

    void Init() override;

    static void Reflect(tw::TypeBuilder<SetLayerOnInit>& type);
};
