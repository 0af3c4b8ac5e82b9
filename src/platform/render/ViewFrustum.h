#pragma once
#include <glm/glm.hpp>

namespace tw {

// Whether a box in model space can be seen through a camera: the six clip planes of a model-view-
// projection matrix (GL clip space, -w..w on each axis) against the box's centre and half extents. A box
// is culled only when it lies wholly outside one plane, so what it keeps may still be off screen near a
// corner; what it culls is never on screen.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& modelViewProjection);

    bool MayShow(const glm::vec3& boundsMin, const glm::vec3& boundsMax) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace tw
