#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"

namespace tw {
class Node;
}
class Scroller;
class LevelAnchorManager;

// Slides the camera rig along the row of level anchors with the carousel's needle, so that the rig stands
// on anchor i when the needle is on groove i.
class ScrollerTarget : public LiveCoreObject {
public:
    tw::Ref<::Scroller> Scroller;               // authored
    tw::Ref<LevelAnchorManager> AnchorManager;  // authored
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};           // authored
    tw::Ref<tw::Node> CamTransform;             // authored: the node moved

    int _anchorCount = 0;
    float worldNeedle = 0.0f;
    float orthoSize = 0.0f;
    // The visible world width over the anchor spacing: a drag across the screen moves one visible width.
    float WorldGrooveScaler = 1.0f;
    float TotalAnchorsWidth = 0.0f;
    bool _needed = false;

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void CoreUpdate() override;
    void CheckState();

    static void Reflect(tw::TypeBuilder<ScrollerTarget>& type);
};
