/*
 * Takes the ball object from a level when one is activated, then copies its world rotation to the
 * display node in Update. TargetBall sets the flag that lets Update work.
 */
#include "level/MatchBallOrientation.h"

#include "core/GameCore.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/scene/Node.h"

MatchBallOrientation::MatchBallOrientation() : tw::Component(tw::TickUpdate) {}

void MatchBallOrientation::OnEnable() {
    if (GameCore && GameCore->SceneCoreFinder)
        GameCore->SceneCoreFinder->ActivatedAScene.Subscribe(this, &MatchBallOrientation::TargetBall);
}

void MatchBallOrientation::OnDisable() {
    if (GameCore && GameCore->SceneCoreFinder)
        GameCore->SceneCoreFinder->ActivatedAScene.Unsubscribe(this, &MatchBallOrientation::TargetBall);
}

void MatchBallOrientation::TargetBall() {
    // Lowered first, so that with no active level the copying stops even though the old ball
    // reference is still held.
    _targetted = false;
    ::SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    if (!level) return;
    _liveSceneCore = level;
    // A level without a ball empties the reference; the flag still goes up, and Update's own null
    // test skips the copy.
    _ballObj = level->BallCore ? level->BallCore->BallObj : tw::Ref<::BallObj>();
    _targetted = true;
}

void MatchBallOrientation::Update() {
    if (!_targetted) return;
    tw::Node* vis = BallVis.Get();
    const ::BallObj* ball = _ballObj.Get();
    if (vis && ball) vis->SetRotation(ball->GetNode()->Rotation());
}

void MatchBallOrientation::Reflect(tw::TypeBuilder<MatchBallOrientation>& type) {
    type.Field("GameCore", &MatchBallOrientation::GameCore)
        .Field("BallVis", &MatchBallOrientation::BallVis)
        .Method("TargetBall", &MatchBallOrientation::TargetBall);
}

TW_REGISTER_COMPONENT(MatchBallOrientation)
