#pragma once
#include "core/LateLiveCoreObject.h"
#include "platform/scene/Object.h"

namespace tw {
class AudioListener;
class Node;
}  // namespace tw
class BallObj;

// Keeps the loudness of sounds measured from the ball of the level in focus while the ears stay with the
// camera: the listener's attenuation point follows ActiveTarget (the ball, or DefaultTarget in the menus).
class CoreListener : public LateLiveCoreObject {
public:
    tw::Ref<tw::Node> DefaultTarget;  // authored
    tw::Ref<tw::Node> ActiveTarget;

    void Init() override;
    void Finish() override;
    void Begin() override;
    void CoreLateUpdate() override;
    // The ball body of the active level becomes the target; cleared when there is none.
    void RegisterToBallCore();
    void UnregisterBallCore();

    static void Reflect(tw::TypeBuilder<CoreListener>& type);

private:
    tw::Ref<tw::AudioListener> _listener;
    tw::Ref<::BallObj> _activeBallObj;
};
