#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/LiveCoreObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/event/Event.h"

namespace tw {
class Camera;
class Node;
}  // namespace tw
class StateController;
class CameraFocusProperties;

// Glides the camera rig between the row of levels and a focused level when the UI state changes between
// the levels and in-game states (two rotations, a dolly and the matching field of view), and raises
// DoneShifting once per glide when its progress passes LvlActivationDelay.
class FocusOnLevel : public LiveCoreObject {
public:
    tw::Ref<::StateController> StateController;  // authored
    float Duration = 1.0f;                       // authored, seconds
    float LvlActivationDelay = 0.5f;             // authored, a fraction of the glide
    float FocusT = 0.0f;
    float Awayness = 1.0f;  // 1 on the row, 0 on a level
    float AngleOfView = 0.0f;

    tw::Ref<tw::Node> MainTransform;
    tw::Ref<tw::Node> XAxisTransform;
    tw::Ref<tw::Node> TromTransform;
    tw::Ref<tw::Node> CamTransform;
    tw::Ref<CameraFocusProperties> LevelsProps;
    tw::Ref<CameraFocusProperties> IngameProps;
    tw::AnimationCurve DollyZoomCorrection = tw::AnimationCurve::Linear(0, 0, 1, 1);

    tw::Event<> DoneShifting;

    void PreInit() override;
    void Init() override;
    void Deactivate() override;
    void CoreUpdate() override;

    void ShiftCam();
    bool CurrentStateIs(const std::string& state) const;
    void ForceCamera(const CameraFocusProperties& camProps);
    static float Trombone(float width, float distance);
    static tw::AnimationCurve InvertCurve(const tw::AnimationCurve& curve);
    void SetAngleOfViewOverride(float input) { AngleOfView = input; }
    bool IsShifting() const { return _shifting; }

    static void Reflect(tw::TypeBuilder<FocusOnLevel>& type);

private:
    // The glide is kept as plain state, not a routine, so an interrupted one can carry on where it stood.
    void StartGlide(CameraFocusProperties* props, bool easeA);
    void Step();
    void ApplyFieldOfView();

    tw::Ref<tw::Camera> _camera;
    std::vector<tw::Ref<tw::Camera>> _rigCameras;  // other cameras below CamTransform
    glm::quat _currentRot1{1, 0, 0, 0}, _currentRot2{1, 0, 0, 0};
    glm::vec3 _currentTromPos{0.0f}, _currentCamPos{0.0f};
    float _currentWidth = 0.0f, _currentFocus = 1.0f, _targetFocus = 1.0f, _width = -1.8f;
    bool _firstShift = true;
    bool _lvlPrompted = false;
    std::string _ingameState, _levelsState, _tutorialState;

    tw::Ref<CameraFocusProperties> _glideProps;  // the current (or last interrupted) glide
    bool _glideEaseA = false;
    float _elapsed = 0.0f;
    bool _shifting = false;
    uint64_t _startFrame = 0;
};
