#pragma once
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Object.h"

namespace tw {
class Node;
}

struct NearestPoint {
    tw::Node* node = nullptr;
    float distance = std::numeric_limits<float>::infinity();
};

// The control point nearest `position` (straight-line, world space): scanned in order, a point replaces
// the best only when strictly nearer, so the first of equally near points wins. Missing points are skipped.
NearestPoint FindNearest(const std::vector<tw::Ref<tw::Node>>& points, const glm::vec3& position);
