#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tw {
class AudioListener;
class Node;
}  // namespace tw
class BallCore;

// A level scene's own listener: the attenuation point follows the level's ball while it is present and
// returns to DefaultTarget when it dies.
class InSceneListener : public tw::Component {
public:
    InSceneListener();

    tw::Ref<::BallCore> BallCore;     // authored
    tw::Ref<tw::Node> DefaultTarget;  // authored
    tw::Ref<tw::Node> ActiveTarget;

    static void Reflect(tw::TypeBuilder<InSceneListener>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void BallPresent();
    void BallDead();

    tw::Ref<tw::AudioListener> _listener;
};
