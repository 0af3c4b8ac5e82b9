#pragma once
#include "level/SceneObject.h"

// How much the level is powered: multiplies the finger-driven input speeds and is the constant input's
// output. Full from the level's first activation on; before that it holds its authored value.
class Power : public SceneObject {
public:
    float Onness = 0.0f;  // 0..1
    bool On = false;      // true once activated

    void Activate() override;

    static void Reflect(tw::TypeBuilder<Power>& type);
};
