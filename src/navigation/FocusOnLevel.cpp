/*
 * Moves a camera rig between two framings when the UI state changes. ShiftCam, called by the state
 * event, records the present pose and picks a target; StartGlide takes the first step and
 * CoreUpdate the later ones, each blending from the recorded pose by elapsed time. The field of
 * view is recomputed from the frame width and dolly distance after each move, so the two must
 * change together. The first glide request jumps straight to its framing, and the tutorial state
 * always does.
 */
#include "navigation/FocusOnLevel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/CameraFocusProperties.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation, but blending between opposite signs
    // would take the longer arc.
    if (glm::dot(a, b) < 0.0f) b = -b;  // the short way round
    return glm::normalize(a * (1.0f - t) + b * t);
}
}  // namespace

void FocusOnLevel::PreInit() {
    _firstShift = true;
    if (GameCore) _camera = GameCore->MainCamera;
    // The rig may carry one camera per screen class (the device switcher keeps one on): all follow the zoom.
    _rigCameras.clear();
    // The main camera is left out because ApplyFieldOfView sets it separately.
    if (const tw::Node* cam = CamTransform.Get())
        for (tw::Camera* c : cam->GetComponentsInChildren<tw::Camera>(true))
            if (c != _camera.Get()) _rigCameras.emplace_back(c);
    if (const ::StateController* states = StateController.Get()) {
        _ingameState = states->InGameState;
        _levelsState = states->LevelsState;
        _tutorialState = states->TutorialState;
    }
}

void FocusOnLevel::Init() {
    if (StateController) StateController->StateChanged.Subscribe(this, &FocusOnLevel::ShiftCam);
}

void FocusOnLevel::Deactivate() {
    if (StateController) StateController->StateChanged.Unsubscribe(this, &FocusOnLevel::ShiftCam);
}

bool FocusOnLevel::CurrentStateIs(const std::string& state) const {
    return StateController && StateController->CurrentState == state;
}

void FocusOnLevel::ShiftCam() {
    // An event that brings no new state must not disturb a running glide.
    if (!StateController || StateController->CurrentState == StateController->PreviousState) return;
    _lvlPrompted = false;
    // Starting from the pose as it stands, and not from the other framing, lets a glide reverse
    // midway without a jump.
    if (MainTransform) _currentRot1 = MainTransform->LocalRotation();
    if (XAxisTransform) _currentRot2 = XAxisTransform->LocalRotation();
    if (TromTransform) _currentTromPos = TromTransform->LocalPosition();
    if (CamTransform) _currentCamPos = CamTransform->LocalPosition();
    _currentWidth = _width;
    _currentFocus = Awayness;
    _shifting = false;  // stopped, still remembered

    if (CurrentStateIs(_levelsState)) {
        _targetFocus = 1.0f;
        StartGlide(LevelsProps.Get(), false);
    } else if (CurrentStateIs(_ingameState)) {
        _targetFocus = 0.0f;
        StartGlide(IngameProps.Get(), true);
    } else if (CurrentStateIs(_tutorialState)) {
        // The jump leaves Awayness as it was and does not raise DoneShifting.
        if (const CameraFocusProperties* props = IngameProps.Get()) ForceCamera(*props);
    } else if (_glideProps && _elapsed < Duration) {
        _shifting = true;
    }
}

void FocusOnLevel::StartGlide(CameraFocusProperties* props, bool easeA) {
    if (!props) return;
    _glideProps = props;
    _glideEaseA = easeA;
    // There is no earlier view to glide from, so the rig snaps into place. No step runs, which is
    // why Awayness is set by hand and DoneShifting is not raised.
    if (_firstShift) {
        ForceCamera(*props);
        _firstShift = false;
        Awayness = _targetFocus;
        return;
    }
    _elapsed = 0.0f;
    _shifting = true;
    const tw::World* world = GetWorld();
    // Remembering the frame stops CoreUpdate from stepping a second time in it, which would count
    // its delta time twice.
    _startFrame = world ? world->Time().FrameCount() : 0;
    Step();
}

void FocusOnLevel::CoreUpdate() {
    // The step of the frame the glide started in has run already.
    const tw::World* world = GetWorld();
    if (_shifting && (!world || world->Time().FrameCount() != _startFrame)) Step();
}

void FocusOnLevel::Step() {
    const CameraFocusProperties* props = _glideProps.Get();
    if (!props || _elapsed >= Duration) {
        _shifting = false;
        return;
    }
    const tw::World* world = GetWorld();
    _elapsed += world ? world->Time().DeltaTime() : 0.0f;
    const float t = Duration > 0.0f ? Clamp01(_elapsed / Duration) : 0.0f;
    FocusT = t;
    // Progress here is linear and ignores the framing's curves: turning back to the row from 0.4,
    // it reads 0.7 halfway.
    Awayness = _currentFocus + (_targetFocus - _currentFocus) * t;
    if (MainTransform)
        MainTransform->SetLocalRotation(
            Nlerp(_currentRot1, tw::EulerDegreesToQuat(props->MainRot), Clamp01(props->MainRotEase(t))));
    if (XAxisTransform)
        XAxisTransform->SetLocalRotation(
            Nlerp(_currentRot2, tw::EulerDegreesToQuat(props->OrientRot), Clamp01(props->OrientRotEase(t))));
    // Going in reads the correction curve as authored; going back to the row reads it with time
    // and value swapped, so a slow start becomes a fast one.
    const float dolly = _glideEaseA ? DollyZoomCorrection(t) : InvertCurve(DollyZoomCorrection)(t);
    // The curve is applied on top of the corrected time, and c drives both dolly and width so that
    // they stay in step. The camera's x and y use the same curve on plain time.
    const float c = Clamp01(props->TromPosEase(dolly));
    if (TromTransform)
        TromTransform->SetLocalPosition(_currentTromPos + (props->TrombonePos - _currentTromPos) * c);
    const float f = Clamp01(props->TromPosEase(t));
    if (CamTransform)
        CamTransform->SetLocalPosition({_currentCamPos.x + (props->CamPos.x - _currentCamPos.x) * f,
                                        _currentCamPos.y + (props->CamPos.y - _currentCamPos.y) * f, 0.2f});
    _width = _currentWidth + (props->Width - _currentWidth) * c;
    // Must follow the dolly move, since it reads the distance back from the node.
    ApplyFieldOfView();
    // The test is strict and t stops at 1, so a delay of 1 or more means the event is not raised.
    // The flag keeps later steps of the glide from raising it again.
    if (t > LvlActivationDelay && !_lvlPrompted) {
        _lvlPrompted = true;
        DoneShifting.Raise();
    }
    if (_elapsed >= Duration) _shifting = false;
}

// Sets the pose only; Awayness, FocusT and the glide state are left to the caller.
void FocusOnLevel::ForceCamera(const CameraFocusProperties& camProps) {
    if (MainTransform) MainTransform->SetLocalRotation(tw::EulerDegreesToQuat(camProps.MainRot));
    if (XAxisTransform) XAxisTransform->SetLocalRotation(tw::EulerDegreesToQuat(camProps.OrientRot));
    if (TromTransform) TromTransform->SetLocalPosition(camProps.TrombonePos);
    if (CamTransform) CamTransform->SetLocalPosition({camProps.CamPos.x, camProps.CamPos.y, 0.2f});
    // The width is kept here because the next glide starts from it; it is not worked out from a
    // camera.
    _width = camProps.Width;
    ApplyFieldOfView();
}

void FocusOnLevel::ApplyFieldOfView() {
    const tw::Node* trom = TromTransform.Get();
    if (!trom) return;
    const float fieldOfView = Trombone(_width, trom->LocalPosition().z);
    if (tw::Camera* camera = _camera.Get()) camera->FieldOfView = fieldOfView;
    for (const tw::Ref<tw::Camera>& c : _rigCameras)
        if (tw::Camera* camera = c.Get()) camera->FieldOfView = fieldOfView;
}

// Gives the view angle, in degrees, at which a frame of this width fills the view at this
// distance. Width -1.8 at -10 gives about 10.3 degrees, and at -5 about 20.4: the angle widens as
// the dolly nears, which holds the subject's size. Opposite signs would make the angle negative.
float FocusOnLevel::Trombone(float width, float distance) {
    return 2.0f * std::atan(width / (2.0f * distance)) * 57.29578f;
}

// A key at time 0.25 with value 0.6 becomes time 0.6 with value 0.25. Values must rise with time
// for the result to be a usable curve, and only times and values are passed on, so between keys it
// need not be the exact inverse.
tw::AnimationCurve FocusOnLevel::InvertCurve(const tw::AnimationCurve& curve) {
    std::vector<tw::Keyframe> keys;
    for (const tw::Keyframe& k : curve.Keys())
        keys.emplace_back(k.value, k.time);
    return tw::AnimationCurve(std::move(keys));
}

// Progress values such as FocusT and Awayness are not exposed as fields; they start from the class
// defaults.
void FocusOnLevel::Reflect(tw::TypeBuilder<FocusOnLevel>& type) {
    type.Base<LiveCoreObject>()
        .Field("StateController", &FocusOnLevel::StateController)
        .Field("Duration", &FocusOnLevel::Duration)
        .Field("LvlActivationDelay", &FocusOnLevel::LvlActivationDelay)
        .Field("MainTransform", &FocusOnLevel::MainTransform)
        .Field("XAxisTransform", &FocusOnLevel::XAxisTransform)
        .Field("TromTransform", &FocusOnLevel::TromTransform)
        .Field("CamTransform", &FocusOnLevel::CamTransform)
        .Field("LevelsProps", &FocusOnLevel::LevelsProps)
        .Field("IngameProps", &FocusOnLevel::IngameProps)
        .Field("DollyZoomCorrection", &FocusOnLevel::DollyZoomCorrection)
        .Method("SetAngleOfViewOverride", &FocusOnLevel::SetAngleOfViewOverride);
}

TW_REGISTER_COMPONENT(FocusOnLevel)
