/*
 * Turns a clip matrix into six inward-facing planes once, then tests each box with one
 * signed-distance check per plane.
 */
#include "platform/render/ViewFrustum.h"

namespace tw {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
    // glm indexes the column first, so a row is gathered across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = row3 + row0;  // left: x >= -w
    planes_[1] = row3 - row0;  // right
    planes_[2] = row3 + row1;  // bottom
    planes_[3] = row3 - row1;  // top
    planes_[4] = row3 + row2;  // near
    planes_[5] = row3 - row2;  // far
}

bool ViewFrustum::MayShow(const glm::vec3& boundsMin, const glm::vec3& boundsMax) const {
    const glm::vec3 centre = (boundsMin + boundsMax) * 0.5f;
    const glm::vec3 half = (boundsMax - boundsMin) * 0.5f;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // The last term is the box's reach along n, and only the sign counts, so planes stay
        // unnormalised. With n (1,0,0), p.w 1, centre x -3 and half 1, the sum is -1: culled.
        if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), half) < 0.0f) return false;
    }
    return true;
}

}  // namespace tw
