/*
 * Collects the spawn points below its node, keeps an index to the chosen one and moves the ball
 * there on request. Prepare fills the list that the other methods work on. Cycling changes only
 * the index and the markers; the ball moves when RespawnBall runs, from the S key or from a
 * caller.
 */
#include "level/SpawnControls.h"

#include "level/BallCore.h"
#include "level/ColliderController.h"
#include "level/SceneCore.h"
#include "level/SpawnPoint.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace {
// Accepts null and points without a renderer, so callers can pass on whatever a reference yields.
void ShowMarker(SpawnPoint* p, bool visible) {
    if (!p) return;
    if (auto* r = p->GetComponent<tw::MeshRenderer>()) r->SetEnabled(visible);
}
}  // namespace

void SpawnControls::Prepare() {
    SpawnLocations.clear();
    std::vector<SpawnPoint*> found;
    // Inactive points are collected too, so one that is switched off can still be chosen.
    GetNode()->GetComponentsInChildren(found, true);
    for (SpawnPoint* p : found)
        SpawnLocations.emplace_back(p);
    // A missing hub counts as not solo, so the node is hidden then as well.
    if (!(SceneCore && SceneCore->PlayingSolo)) GetNode()->SetActive(false);
}

void SpawnControls::Activate() {
    const int last = static_cast<int>(SpawnLocations.size()) - 1;
    // With 3 points last is 2, so an index of 5 becomes 2. With no points last is -1 and the index
    // becomes 0, which RespawnBall turns away because the list is empty.
    if (_activeSpawn > last) _activeSpawn = std::max(last, 0);
    if (!(SceneCore && SceneCore->PlayingSolo)) SetSpawnVisibility(false);
}

void SpawnControls::CommenceUpdate() {
    if (tw::Input::GetKeyDown(tw::Key::Right)) CycleRight();
    if (tw::Input::GetKeyDown(tw::Key::Left)) CycleLeft();
    if (tw::Input::GetKeyDown(tw::Key::S)) {
        if (::ColliderController* c = ColliderController.Get()) c->Reset();
        RespawnBall();
    }
}

void SpawnControls::CycleRight() {
    const int n = static_cast<int>(SpawnLocations.size());
    if (n == 0) return;
    _activeSpawn = (_activeSpawn + 1) % n;
    ToggleSpawnVisibility();
}

void SpawnControls::CycleLeft() {
    const int n = static_cast<int>(SpawnLocations.size());
    if (n == 0) return;
    // Adding n keeps the left side from going negative, since % keeps the sign in C++: with 4
    // points, index 0 gives (0 - 1 + 4) % 4 = 3.
    _activeSpawn = (_activeSpawn - 1 + n) % n;
    ToggleSpawnVisibility();
}

// Shows the chosen point's marker and hides the others; a second call changes nothing.
void SpawnControls::ToggleSpawnVisibility() {
    for (size_t i = 0; i < SpawnLocations.size(); ++i)
        ShowMarker(SpawnLocations[i].Get(), static_cast<int>(i) == _activeSpawn);
}

void SpawnControls::SetSpawnVisibility(bool visible) {
    for (const auto& p : SpawnLocations)
        ShowMarker(p.Get(), visible);
}

void SpawnControls::RespawnBall() {
    if (SpawnLocations.empty() || _activeSpawn < 0 || _activeSpawn >= static_cast<int>(SpawnLocations.size()))
        return;
    const SpawnPoint* p = SpawnLocations[static_cast<size_t>(_activeSpawn)].Get();
    ::BallCore* ball = BallCore.Get();
    if (!p || !ball) return;
    // An absent ball is summoned before the move, so the spawn position is the last one set.
    if (!ball->IsPresent) ball->Summon();
    ball->MoveRb(p->GetNode()->Position());
}

void SpawnControls::Reflect(tw::TypeBuilder<SpawnControls>& type) {
    type.Base<SceneObject>()
        .Field("ColliderController", &SpawnControls::ColliderController)
        .Method("CycleRight", &SpawnControls::CycleRight)
        .Method("CycleLeft", &SpawnControls::CycleLeft)
        .Method("RespawnBall", &SpawnControls::RespawnBall)
        .Method("ToggleSpawnVisibility", &SpawnControls::ToggleSpawnVisibility)
        .Method("SetSpawnVisibility", &SpawnControls::SetSpawnVisibility);
}

TW_REGISTER_COMPONENT(SpawnControls)
