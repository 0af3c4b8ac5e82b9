#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"

class SceneCoreFinder;
class BallCore;

// A camera follower for capturing levels: while LockToBall, its node jumps onto the active level's ball
// whenever the ball gets further than Padding (metres) from it.
class LockCamToBall : public LiveCoreObject {
public:
    tw::Ref<::SceneCoreFinder> SceneCoreFinder;  // the registry it listens to
    bool LockToBall = false;
    float Padding = 0.0f;

    void Init() override;
    void Finish() override;
    void CoreUpdate() override;
    void GetActiveBall();

    static void Reflect(tw::TypeBuilder<LockCamToBall>& type);

private:
    tw::Ref<BallCore> _ball;
    float _distanceToBall = 0.0f;
    glm::vec3 _thisPos{0.0f};
};
