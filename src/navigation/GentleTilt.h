#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"

namespace tw {
class Node;
}
class StateController;
class SceneCore;
class BallCore;

// Tilts the view of the level in play towards its ball: the ball's height pitches the node, its sideways
// offset yaws it; without a ball the view eases back to level.
class GentleTilt : public LiveCoreObject {
public:
    float MultXToYRot = 0.0f;       // authored: degrees of yaw per metre of sideways offset
    float MultYToXRot = 0.0f;       // authored: degrees of pitch per metre of height
    float EaseTowards = 0.2f;       // authored: per second, while following a ball
    float EaseTowardsReset = 0.2f;  // authored: per second, while easing back
    bool Oscillatable = false;      // authored: lets OscillateCamera sway the view

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void CoreUpdate() override;

    void StartTilt();
    void StopTilt();
    void ToggleTilt(bool enabled) { _tilting = enabled; }
    // For the capture tool: refreshes the level in play and flips the tilt.
    void ToggleTiltFromDirector();
    void UpdateOffset(const glm::vec3& offset, bool present);
    bool IsTilting() const { return _tilting; }
    const glm::vec3& Offset() const { return _offset; }

    static void Reflect(tw::TypeBuilder<GentleTilt>& type);

private:
    void TargetActiveLevel();

    glm::vec3 _offset{0.0f};
    tw::Ref<::StateController> _stateController;
    tw::Ref<SceneCore> _activeSceneCore;
    tw::Ref<::BallCore> _ballCore;
    tw::Ref<tw::Node> _ball;
    tw::Ref<tw::Node> _defaultTarget;
    glm::vec3 _defaultPos{0.0f};
    bool _tilting = false;
    bool _subscribed = false;
};
