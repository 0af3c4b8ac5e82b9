/*
 * Eases a node's local rotation towards angles taken from the ball's offset to the level root, and
 * back to zero once there is nothing to follow. Scene activation and deactivation events switch
 * the tilt on and off. Starting it also caches the level, ball and reference position, which
 * CoreUpdate reads from then on, so a change of level needs a new TargetActiveLevel call. The
 * eased offset is kept between frames, so following and returning blend without a jump.
 */
#include "navigation/GentleTilt.h"

#include <algorithm>

#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void GentleTilt::Init() {
    if (GameCore) _stateController = GameCore->StateController;
}

void GentleTilt::Activate() {
    ::SceneCoreFinder* finder = GameCore ? GameCore->SceneCoreFinder.Get() : nullptr;
    // The flag keeps a repeated activation from subscribing the same handlers twice.
    if (!finder || _subscribed) return;
    finder->ActivatedAScene.Subscribe(this, &GentleTilt::StartTilt);
    finder->DeactivatedAScene.Subscribe(this, &GentleTilt::StopTilt);
    _subscribed = true;
}

void GentleTilt::Deactivate() {
    ::SceneCoreFinder* finder = GameCore ? GameCore->SceneCoreFinder.Get() : nullptr;
    if (!finder || !_subscribed) return;
    finder->ActivatedAScene.Unsubscribe(this, &GentleTilt::StartTilt);
    finder->DeactivatedAScene.Unsubscribe(this, &GentleTilt::StopTilt);
    _subscribed = false;
}

void GentleTilt::TargetActiveLevel() {
    _activeSceneCore = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    const SceneCore* level = _activeSceneCore.Get();
    _ballCore = level ? level->BallCore.Get() : nullptr;
    const BallObj* ball = _ballCore ? _ballCore->BallObj.Get() : nullptr;
    _ball = ball ? ball->GetNode() : nullptr;
    _defaultTarget = level ? level->SceneObjectsRoot.Get() : nullptr;
    if (const tw::Node* root = _defaultTarget.Get()) {
        const glm::vec3 p = root->Position();
        // Height is measured from world zero, not from the root, while x and z are relative to the
        // root.
        _defaultPos = {p.x, 0.0f, p.z};
    }
}

void GentleTilt::StartTilt() {
    // During the tutorial the start is ignored whole: neither the flag nor the cached level
    // changes.
    if (_stateController && _stateController->CurrentState == _stateController->TutorialState) return;
    _tilting = true;
    TargetActiveLevel();
}

void GentleTilt::StopTilt() {
    _tilting = false;
}

void GentleTilt::ToggleTiltFromDirector() {
    TargetActiveLevel();
    _tilting = !_tilting;
}

void GentleTilt::CoreUpdate() {
    const tw::Node* ball = _ball.Get();
    if (_tilting && ball && _ballCore && _ballCore->IsPresent)
        UpdateOffset(ball->Position() - _defaultPos, true);
    else
        UpdateOffset(glm::vec3(0.0f), false);
}

void GentleTilt::UpdateOffset(const glm::vec3& offset, bool present) {
    // The clamp stops a long frame from overshooting the goal. At 0.2 per second, a 0.05 s frame
    // closes 1% of the remaining distance.
    const float k = std::clamp((present ? EaseTowards : EaseTowardsReset) * DeltaTime, 0.0f, 1.0f);
    _offset += (offset - _offset) * k;
    // With MultYToXRot 2 and an eased height of 3, the pitch is 6 degrees. The offset's z is eased
    // but does not turn the node.
    GetNode()->SetLocalRotation(
        tw::EulerDegreesToQuat({MultYToXRot * _offset.y, MultXToYRot * _offset.x, 0.0f}));
}

void GentleTilt::Reflect(tw::TypeBuilder<GentleTilt>& type) {
    type.Base<LiveCoreObject>()
        .Field("MultXToYRot", &GentleTilt::MultXToYRot)
        .Field("MultYToXRot", &GentleTilt::MultYToXRot)
        .Field("EaseTowards", &GentleTilt::EaseTowards)
        .Field("EaseTowardsReset", &GentleTilt::EaseTowardsReset)
        .Field("Oscillatable", &GentleTilt::Oscillatable)
        .Method("StartTilt", &GentleTilt::StartTilt)
        .Method("StopTilt", &GentleTilt::StopTilt)
        .Method("ToggleTilt", &GentleTilt::ToggleTilt)
        .Method("ToggleTiltFromDirector", &GentleTilt::ToggleTiltFromDirector);
}

TW_REGISTER_COMPONENT(GentleTilt)
