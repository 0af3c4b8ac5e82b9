/*
 * Keeps the scoreboard beside the goal of one level and redraws the line to it. Activate takes the
 * scroller, state controller and level loader from the hub and subscribes to one event of each.
 * All three events end in CheckAnchor: the scroller's passes the level directly, while the other
 * two go through CheckState, which asks the scroller for it.
 */
#include "ui/ScoreboardCanvas.h"

#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "navigation/Scroller.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LineRenderer.h"
#include "ui/DrawLineToEndGoal.h"

void ScoreboardCanvas::Init() {
    tw::Node* node = GetNode();
    _canvas = node->GetComponent<tw::Canvas>();
    _line = node->GetComponent<tw::LineRenderer>();
    _lineDrawer = node->GetComponent<DrawLineToEndGoal>();
}

void ScoreboardCanvas::Activate() {
    // Dropping earlier subscriptions first means a repeated Activate cannot leave the handlers
    // subscribed twice.
    Deactivate();
    const ::GameCore* hub = GameCore.Get();
    if (!hub) return;
    _scroller = hub->Scroller;
    _states = hub->StateController;
    _loader = hub->LevelLoader;
    if (::Scroller* s = _scroller.Get())
        s->NearestLevelHasChanged.Subscribe(this, &ScoreboardCanvas::CheckAnchor);
    if (::StateController* s = _states.Get()) s->StateChanged.Subscribe(this, &ScoreboardCanvas::CheckState);
    if (::LevelLoader* l = _loader.Get())
        l->AllRequestsComplete.Subscribe(this, &ScoreboardCanvas::CheckState);
}

// Unsubscribes through the references stored by Activate, not through the hub, so it reaches the
// same objects even if the hub is gone or now holds others. With empty references it does nothing,
// which lets Activate call it first.
void ScoreboardCanvas::Deactivate() {
    if (::Scroller* s = _scroller.Get())
        s->NearestLevelHasChanged.Unsubscribe(this, &ScoreboardCanvas::CheckAnchor);
    if (::StateController* s = _states.Get())
        s->StateChanged.Unsubscribe(this, &ScoreboardCanvas::CheckState);
    if (::LevelLoader* l = _loader.Get())
        l->AllRequestsComplete.Unsubscribe(this, &ScoreboardCanvas::CheckState);
    _scroller = nullptr;
    _states = nullptr;
    _loader = nullptr;
}

void ScoreboardCanvas::CheckState() {
    // The level under the needle, as NearestLevelHasChanged reports it: while a finger drags the row the
    // target groove is still the one the drag left, and a load finishing then would put the board back
    // there, where nothing moves it again once the row settles.
    if (const ::Scroller* s = _scroller.Get()) CheckAnchor(s->NearestGroove());
}

void ScoreboardCanvas::CheckAnchor(int level) {
    // Enabled before the lookups below, so canvas and line come on even when the level has no goal
    // to move to.
    if (tw::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
    if (tw::LineRenderer* line = _line.Get()) line->SetEnabled(true);
    const ::GameCore* hub = GameCore.Get();
    const ::SceneCoreFinder* finder = hub ? hub->SceneCoreFinder.Get() : nullptr;
    if (!finder || level < 0 || static_cast<size_t>(level) >= finder->PresentSceneCores.size()) return;
    const ::SceneCore* core = finder->PresentSceneCores[static_cast<size_t>(level)].Get();
    const tw::Node* goal = core ? core->EndGoal.Get() : nullptr;
    if (!goal) return;
    const glm::vec3 p = goal->Position();
    // The board takes the goal's x and z but stays at height 0: a goal at (3, 2, 7) puts it at (3,
    // 0, 7). The line still starts at the goal's real height.
    GetNode()->SetPosition({p.x, 0.0f, p.z});
    // Read after the move, so that a body placed under this node gives its new position. Without
    // Contents both ends are the goal and the line has no length.
    const tw::Node* contents = Contents.Get();
    if (::DrawLineToEndGoal* drawer = _lineDrawer.Get())
        drawer->AdjustLine(p, contents ? contents->Position() : p);
}

void ScoreboardCanvas::Reflect(tw::TypeBuilder<ScoreboardCanvas>& type) {
    type.Base<LiveCoreObject>()
        .Field("Contents", &ScoreboardCanvas::Contents)
        .Method("CheckState", &ScoreboardCanvas::CheckState);
}

TW_REGISTER_COMPONENT(ScoreboardCanvas)
