#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class SceneCore;

// The dispense action for a level played solo (no core scene, so no development keys): Enter inserts a
// coin, as it does in the full game. Replays of solo levels dispense through it.
class SoloDispenseKey : public tw::Component {
public:
    SoloDispenseKey() : tw::Component(tw::TickUpdate) {}

    tw::Ref<::SceneCore> SceneCore;  // found in its scene when not authored

    static void Reflect(tw::TypeBuilder<SoloDispenseKey>& type);

protected:
    void Update() override;
};
