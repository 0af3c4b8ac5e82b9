#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class LineRenderer;

// A streak behind a moving node that shows its speed: the LineRenderer on the same node is drawn through
// where the node was over the last Duration seconds, its head at the node as drawn (between physics steps
// for a smoothly drawn body), fading in from MinSpeed to FullSpeed and gone below. The line's own widths
// and colours give the look; the trail only scales their alpha. A jump of more than BreakDistance in one
// frame (a respawn, a teleport) starts the trail again.
class Trail : public Component {
public:
    static constexpr int kMaxPoints = 64;

    float Duration = 0.15f;      // seconds of history
    int Points = 12;             // samples over that time, 2..64
    float MinSpeed = 0.4f;       // m/s: slower, no trail
    float FullSpeed = 1.2f;      // m/s: the line's full alpha
    float BreakDistance = 0.1f;  // metres

    Trail() : Component(TickFixedUpdate | TickLateUpdate) {}

    // How much of the line's alpha shows now, 0..1.
    float Visibility() const { return visibility_; }
    // Samples kept (the head not counted).
    int SampleCount() const { return count_; }

    static void Reflect(TypeBuilder<Trail>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    struct Sample {
        glm::vec3 position;
        double time;
    };
    glm::vec3 DrawnPosition() const;
    void Restart();

    Ref<LineRenderer> line_;
    glm::vec4 startColor_{1.0f}, endColor_{1.0f};
    std::vector<Sample> samples_;  // a ring, newest at head_
    int head_ = 0;
    int count_ = 0;
    glm::vec3 beforeStep_{0.0f};
    glm::vec3 lastDrawn_{0.0f};
    bool stepped_ = false;
    float visibility_ = 0.0f;
};

}  // namespace tw
