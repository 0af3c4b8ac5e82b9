#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Node;
}
class GameCore;
class SceneCore;
class BallObj;

// Copies the active level's ball orientation onto BallVis every frame (the capture tool's ball display).
// An engine-driven component: it finds the active level through its authored GameCore whenever the
// registry activates one.
class MatchBallOrientation : public tw::Component {
public:
    MatchBallOrientation();

    tw::Ref<::GameCore> GameCore;
    tw::Ref<tw::Node> BallVis;

    void TargetBall();

    static void Reflect(tw::TypeBuilder<MatchBallOrientation>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    tw::Ref<::BallObj> _ballObj;
    tw::Ref<SceneCore> _liveSceneCore;
    bool _targetted = false;
};
