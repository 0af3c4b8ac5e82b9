#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"
#include "platform/time/Routine.h"

class StateController;

// The stuck-ball watcher: four taps within check intervals in which the ball never moved more than
// Margin raise the panic option. Like the waker it listens to the level's finger while the level is
// active (subscribed at Activate, unsubscribed at Deactivate).
class ConcernRaiser : public SceneObject {
public:
    float CheckInterval = 1.0f;  // seconds
    float Margin = 0.01f;        // metres

    void Activate() override;
    void Deactivate() override;
    void OnTap();

    int TapCount() const { return _tapCount; }

    static void Reflect(tw::TypeBuilder<ConcernRaiser>& type);

private:
    tw::Routine Check();

    int _tapCount = 0;
    bool _checking = false;
    glm::vec3 _lastPos{0.0f};
    float _distanceMoved = 0.0f;
    tw::Ref<::StateController> _stateController;
    tw::CoroutineHandle _check;
    tw::Ref<InputChecker> _finger;
};
