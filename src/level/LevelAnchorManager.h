#pragma once
#include <vector>

#include "core/LiveCoreObject.h"

namespace tw {
class Node;
}
class Scroller;

// The world positions at which the levels lie along the carousel: either the manager's own children, in
// child order, or generated under Parent at Spacing apart, one per groove of the carousel.
class LevelAnchorManager : public LiveCoreObject {
public:
    tw::Ref<::Scroller> Scroller;  // authored
    float Spacing = 10.0f;         // authored: world units between neighbouring anchors
    tw::Ref<tw::Node> Parent;      // authored: where generated anchors go
    bool AutoGenerate = false;     // authored

    std::vector<tw::Ref<tw::Node>> Anchors;  // one per level, in level order

    void Init() override;
    // After the carousel, which builds the grooves the generated anchors follow.
    int PhasePriority() const override { return CorePriority::AnchorManager; }

    static void Reflect(tw::TypeBuilder<LevelAnchorManager>& type);
};
