#pragma once
#include "level/SceneObject.h"

// A scene object that answers the finger; taps and releases reach it through its level's TapManager,
// only while the level is active.
class Interactable : public SceneObject {
public:
    virtual void OnTap() {}
    virtual void OnRelease() {}

    static void Reflect(tw::TypeBuilder<Interactable>& type);
};
