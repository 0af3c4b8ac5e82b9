/*
 * Rebuilds the anchor list at Init, either from the existing child nodes or by creating one node
 * per carousel groove.
 */
#include "level/LevelAnchorManager.h"

#include <string>

#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void LevelAnchorManager::Init() {
    Anchors.clear();
    if (!AutoGenerate) {
        const tw::Node* own = GetNode();
        for (size_t i = 0; i < own->ChildCount(); ++i)
            Anchors.emplace_back(own->Child(i));
        return;
    }
    // Either reference missing leaves the list empty, so users of Anchors must cope with no
    // entries.
    if (!Scroller || !Parent) {
        tw::Log::Error(Scroller ? "<color=red>Assign Parent</color>" : "<color=red>Assign Scroller</color>");
        return;
    }
    for (size_t i = 0; i < Scroller->Grooves.size(); ++i) {
        tw::Node* anchor = Parent->CreateChild("Anchor" + std::to_string(i));
        // Local to Parent, along x: with Spacing 10, grooves 0, 1 and 2 land at 0, 10 and 20.
        anchor->SetLocalPosition({Spacing * static_cast<float>(i), 0.0f, 0.0f});
        Anchors.emplace_back(anchor);
    }
}

void LevelAnchorManager::Reflect(tw::TypeBuilder<LevelAnchorManager>& type) {
    type.Base<LiveCoreObject>()
        .Field("Scroller", &LevelAnchorManager::Scroller)
        .Field("Spacing", &LevelAnchorManager::Spacing)
        .Field("Parent", &LevelAnchorManager::Parent)
        .Field("AutoGenerate", &LevelAnchorManager::AutoGenerate);
}

TW_REGISTER_COMPONENT(LevelAnchorManager)
