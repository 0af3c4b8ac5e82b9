#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "level/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

class BallObj;
class BallSoundManager;
class BallSounds;

// A ground probe placed with the ball: every physics step while the ball is present it casts short rays
// (straight up when CheckUp, then the 12 Rays, downward-leaning, in order) from its own position against
// the HitLayers, and calls Ground() when it starts touching something and Unground() when it stops. The
// kinds below decide what touching means for the ball's sound. At most 13 rays a step; the first hit ends
// the probe.
class SoundSensor : public SceneObject {
public:
    tw::Ref<::BallSoundManager> BallSoundManager;
    tw::Ref<::BallObj> BallObj;
    tw::Ref<::BallSounds> BallSounds;  // found in Prepare, on the ball controller's node
    float CheckingDistance = 0.015f;   // metres
    bool CheckUp = false;
    std::vector<std::string> HitLayers;  // physics layer names
    bool ReadOccupied = false;           // mirrors the grounded state, for inspection
    std::vector<glm::vec3> Rays = DefaultRays();

    void Init() override;
    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void CommenceFixedUpdate() override;

    virtual bool CheckAllDirections();
    bool CheckDirection(const glm::vec3& position, const glm::vec3& direction);
    void ForceGround();
    void ForceUnground();
    bool IsGrounded() const { return _occupied; }
    void SetGrounded(bool grounded);
    tw::LayerMask CombinedMask() const { return _combinedMask; }

    static std::vector<glm::vec3> DefaultRays();
    static void Reflect(tw::TypeBuilder<SoundSensor>& type);

protected:
    virtual void Ground() {}
    virtual void Unground() {}

private:
    tw::LayerMask _combinedMask = 0;
    bool _occupied = false;
    tw::Ref<::BallCore> _watched;
};
