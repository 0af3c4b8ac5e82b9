#include "platform/render/ViewFrustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace tw {
namespace {

// A camera at the origin looking down -z, 90 degrees wide and high, seeing from 0.1 to 10 m.
const glm::mat4 kViewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);

TEST(ViewFrustum, CullsOnlyBoxesWhollyOutsideOnePlane) {
    struct Case {
        const char* what;
        glm::vec3 centre;
        float half;
        bool shows;
    } cases[] = {
        {"straight ahead", {0, 0, -5}, 0.5f, true},
        {"behind the camera", {0, 0, 5}, 0.5f, false},
        {"beyond the far plane", {0, 0, -12}, 0.5f, false},
        {"nearer than the near plane", {0, 0, -0.02f}, 0.01f, false},
        {"off to the left", {-7, 0, -5}, 0.5f, false},
        {"off to the right", {7, 0, -5}, 0.5f, false},
        {"above", {0, 7, -5}, 0.5f, false},
        {"below", {0, -7, -5}, 0.5f, false},
        {"across the left edge", {-5.2f, 0, -5}, 0.5f, true},
        {"across the far plane", {0, 0, -10.2f}, 0.5f, true},
        {"round the camera", {0, 0, 0}, 2.0f, true},
    };
    const ViewFrustum frustum(kViewProjection);
    for (const Case& c : cases)
        EXPECT_EQ(frustum.MayShow(c.centre - glm::vec3(c.half), c.centre + glm::vec3(c.half)), c.shows)
            << c.what;
}

TEST(ViewFrustum, TestsModelSpaceBoundsThroughTheModelMatrix) {
    // A unit box at the origin of a node placed 5 m to the right and scaled down: out of view; moved
    // ahead of the camera: in view; a mirroring scale changes nothing.
    const glm::vec3 lo(-0.5f), hi(0.5f);
    const glm::mat4 right = glm::scale(glm::translate(glm::mat4(1), {7, 0, -5}), glm::vec3(0.5f));
    const glm::mat4 ahead = glm::scale(glm::translate(glm::mat4(1), {0, 0, -5}), {-1, 1, 1});
    EXPECT_FALSE(ViewFrustum(kViewProjection * right).MayShow(lo, hi));
    EXPECT_TRUE(ViewFrustum(kViewProjection * ahead).MayShow(lo, hi));
}

}  // namespace
}  // namespace tw
