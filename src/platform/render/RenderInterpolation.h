#pragma once
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Object.h"

namespace tw {

class Node;
class World;

// Smooth drawing of nodes that move in fixed steps (physics bodies). For a tracked node the renderer draws
// its subtree at the pose between the node's last two fixed-step poses, by how far the frame has got into
// the next step; what game code reads from the node is never changed. The render system records the poses
// after each fixed step (it runs after physics). A node moved outside the fixed step (a teleport, a
// placement by game code) is drawn where it is, and its history starts again at the next step.
// Main thread only.
class RenderInterpolation {
public:
    // The physics room calls these for bodies that ask for interpolation.
    static void Track(Node& node);
    static void Untrack(Node& node);
    static bool IsTracked(const Node& node);
    // Forgets the node's history, so the next frames draw it where it is (optional: moves outside the
    // fixed step are noticed anyway).
    static void Teleport(Node& node);

    // After each fixed step of `world`: the poses of its tracked nodes become the newest history.
    static void Capture(const World& world);
    // Before drawing a frame: the correction of every tracked node of `world`, for `alpha` (0..1) of the
    // way from the previous to the latest step.
    static void Prepare(const World& world, float alpha);
    // The matrix to draw `node` with: its local-to-world, moved with its nearest tracked ancestor (or
    // itself). Valid after Prepare of the same frame.
    static glm::mat4 DrawMatrix(const Node& node);
    // Clears every track (tests).
    static void Reset();

private:
    struct Entry {
        Ref<Node> node;
        glm::vec3 prevPosition{0.0f}, currPosition{0.0f};
        glm::quat prevRotation{1, 0, 0, 0}, currRotation{1, 0, 0, 0};
        bool hasHistory = false;
        bool moved = false;  // moved outside the fixed step since the last capture
        glm::mat4 correction{1.0f};
        bool corrected = false;  // correction is not identity this frame
    };
    static std::vector<Entry>& Entries();
    static std::unordered_map<const Node*, size_t>& Index();
    static Entry* Find(const Node* node);
    static void Remove(size_t i);
};

}  // namespace tw
