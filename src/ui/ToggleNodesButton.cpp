/*
 * On a click, runs the base button action, then deactivates one list of nodes and activates
 * another.
 */
#include "ui/ToggleNodesButton.h"

#include "platform/scene/Node.h"

void ToggleNodesButton::DoThing() {
    UIButton::DoThing();
    // Hide is worked through before Show, so a node listed in both ends up active.
    for (const auto& node : Hide)
        if (tw::Node* n = node.Get()) n->SetActive(false);
    for (const auto& node : Show)
        if (tw::Node* n = node.Get()) n->SetActive(true);
}

void ToggleNodesButton::Reflect(tw::TypeBuilder<ToggleNodesButton>& type) {
    type.Base<UIButton>().Field("Show", &ToggleNodesButton::Show).Field("Hide", &ToggleNodesButton::Hide);
}

TW_REGISTER_COMPONENT(ToggleNodesButton)
