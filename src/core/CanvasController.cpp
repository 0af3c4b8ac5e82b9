/*
 * Ties the visibility of a group of panels to the state controller's current state names. Init
 * subscribes one handler to both the main and the overlay event; the handler asks CanvasIsNeeded
 * and passes the answer to SetChildMenuVisibility. Finish takes both subscriptions back. Init
 * makes no first check, so this class leaves the panels as they are until an event or an outside
 * call.
 */
#include "core/CanvasController.h"

#include <algorithm>

#include "core/StateController.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "ui/UICanvas.h"

void CanvasController::Init() {
    if (::StateController* states = StateController.Get()) {
        states->StateChanged.Subscribe(this, &CanvasController::ShowOrHideIfNeeded);
        states->OverlayStateChanged.Subscribe(this, &CanvasController::ShowOrHideIfNeeded);
    }
}

void CanvasController::Begin() {
    // The subscriptions from Init remain, but the panel search skips inactive nodes, so a state
    // change finds nothing to show here while the node is off.
    if (IsSecret) GetNode()->SetActive(false);
}

void CanvasController::Finish() {
    if (::StateController* states = StateController.Get()) {
        states->StateChanged.Unsubscribe(this, &CanvasController::ShowOrHideIfNeeded);
        states->OverlayStateChanged.Unsubscribe(this, &CanvasController::ShowOrHideIfNeeded);
    }
}

void CanvasController::ShowOrHideIfNeeded() {
    SetChildMenuVisibility(CanvasIsNeeded());
}

bool CanvasController::CanvasIsNeeded() const {
    const ::StateController* states = StateController.Get();
    if (!states) {
        tw::Log::Warning("No state controller");
        // Without a controller the panels count as needed, so they are shown rather than lost.
        return true;
    }
    const std::string& current = Overlay ? states->CurrentOverlayState : states->CurrentState;
    // Names must match exactly, and an empty StatesRequired matches no state, which keeps the
    // panels hidden.
    return std::find(StatesRequired.begin(), StatesRequired.end(), current) != StatesRequired.end();
}

void CanvasController::SetChildMenuVisibility(bool needed) {
    std::vector<BrassOwl::MenuUI::UICanvas*> found;
    GetNode()->GetComponentsInChildren(found, false);
    // Held as handles: a panel's Show or Hide may destroy another panel.
    const std::vector<tw::Ref<BrassOwl::MenuUI::UICanvas>> canvases(found.begin(), found.end());
    tw::ForEachLive(canvases, [needed](BrassOwl::MenuUI::UICanvas& canvas) {
        if (needed && !canvas.Active)
            canvas.Show();
        else if (!needed && canvas.Active)
            canvas.Hide();
    });
}

void CanvasController::Reflect(tw::TypeBuilder<CanvasController>& type) {
    type.Base<LiveCoreObject>()
        .Field("StateController", &CanvasController::StateController)
        .Field("StatesRequired", &CanvasController::StatesRequired)
        .Field("Overlay", &CanvasController::Overlay)
        .Field("IsSecret", &CanvasController::IsSecret)
        .Method("ShowOrHideIfNeeded", &CanvasController::ShowOrHideIfNeeded);
}

TW_REGISTER_COMPONENT(CanvasController)
