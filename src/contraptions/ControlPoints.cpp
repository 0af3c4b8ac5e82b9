/*
 * Finds the closest node to a position by a linear scan.
 */
#include "contraptions/ControlPoints.h"

#include "platform/scene/Node.h"

NearestPoint FindNearest(const std::vector<tw::Ref<tw::Node>>& points, const glm::vec3& position) {
    // Begins with a null node at infinite distance, which is also the result when no point is
    // usable.
    NearestPoint best;
    for (const auto& ref : points) {
        tw::Node* n = ref.Get();
        if (!n) continue;
        const float d = glm::distance(n->Position(), position);
        if (d < best.distance) best = {n, d};
    }
    return best;
}
