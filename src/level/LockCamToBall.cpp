/*
 * Remembers the active level's ball when the registry reports an activation, then measures the gap
 * to it on each core update and moves the node if needed.
 */
#include "level/LockCamToBall.h"

#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/scene/Node.h"

void LockCamToBall::Init() {
    if (::SceneCoreFinder* f = SceneCoreFinder.Get())
        f->ActivatedAScene.Subscribe(this, &LockCamToBall::GetActiveBall);
}

void LockCamToBall::Finish() {
    if (::SceneCoreFinder* f = SceneCoreFinder.Get())
        f->ActivatedAScene.Unsubscribe(this, &LockCamToBall::GetActiveBall);
}

void LockCamToBall::GetActiveBall() {
    const ::SceneCoreFinder* f = SceneCoreFinder.Get();
    const SceneCore* level = f ? f->ActiveSceneCore() : nullptr;
    // With no active level the old ball is dropped, so the node stops following it.
    _ball = level ? level->BallCore : tw::Ref<BallCore>();
}

void LockCamToBall::CoreUpdate() {
    const BallCore* ball = _ball.Get();
    if (!LockToBall || !ball) return;
    _thisPos = GetNode()->Position();
    const glm::vec3 target = ball->CurrentPos();
    _distanceToBall = glm::distance(_thisPos, target);
    // A jump without smoothing: with Padding 0.5 a gap of 0.4 leaves the node alone, while 0.6
    // puts it exactly on the ball.
    if (_distanceToBall > Padding) GetNode()->SetPosition(target);
}

void LockCamToBall::Reflect(tw::TypeBuilder<LockCamToBall>& type) {
    type.Base<LiveCoreObject>()
        .Field("SceneCoreFinder", &LockCamToBall::SceneCoreFinder)
        .Field("LockToBall", &LockCamToBall::LockToBall)
        .Field("Padding", &LockCamToBall::Padding)
        .Method("GetActiveBall", &LockCamToBall::GetActiveBall);
}

TW_REGISTER_COMPONENT(LockCamToBall)
