#pragma once
#include "platform/scene/Node.h"

namespace tw {

// Copies `original` (a node of an attached scene, with its subtree) as the last child of `parent`, as a
// prefab instance is made at run time: names, activity, layers, tags, transforms, and every registered
// component with the authored fields it holds now (fields set only by code keep their defaults).
// References to objects inside the original subtree point at their copies; references outside it are
// kept. The copy's components then get Awake and OnEnable (when it is active in the hierarchy), and Start
// before the next frame. Components of types that never registered are not copied. Returns the copy's
// root. Costs one allocation per node, component and copied list; meant for set-up, not for every frame.
Node& Instantiate(const Node& original, Node& parent);

}  // namespace tw
