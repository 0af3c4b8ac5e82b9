/*
 * Records where a node was drawn and rebuilds a line through those points at each late update.
 * FixedUpdate notes the position before the physics step, DrawnPosition blends from it, and
 * LateUpdate adds a sample when due, drops stale ones, measures the speed and writes the line.
 * Setting count_ to zero is enough to empty the ring, since slots beyond it are not read.
 */
#include "platform/effects/Trail.h"

#include <algorithm>

#include "platform/anim/Mathf.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/LineRenderer.h"

namespace tw {

void Trail::Awake() {
    // Read once: the ring keeps this size, so a later change to Points does nothing.
    Points = std::clamp(Points, 2, kMaxPoints);
    samples_.resize(static_cast<size_t>(Points));
    if (LineRenderer* line = GetComponent<LineRenderer>()) {
        line_ = line;
        line->UseWorldSpace = true;
        // LateUpdate overwrites the line's colours, so the originals are kept; fading the faded
        // value again would drive it to nothing.
        startColor_ = line->StartColor;
        endColor_ = line->EndColor;
        line->Positions.reserve(static_cast<size_t>(Points) + 1);
        line->SetPositionCount(0);
        line->SetEnabled(false);
    }
}

void Trail::OnEnable() {
    Restart();
}

void Trail::Restart() {
    count_ = 0;
    head_ = 0;
    // Until the next physics step beforeStep_ may date from before a jump, so DrawnPosition must
    // not blend from it.
    stepped_ = false;
    visibility_ = 0.0f;
}

void Trail::FixedUpdate() {
    beforeStep_ = GetNode()->Position();
    stepped_ = true;
}

glm::vec3 Trail::DrawnPosition() const {
    const Node* node = GetNode();
    bool smoothed = false;
    for (const Node* n = node; n && !smoothed; n = n->Parent())
        smoothed = RenderInterpolation::IsTracked(*n);
    const World* world = GetWorld();
    if (!smoothed || !stepped_ || !world) return node->Position();
    // The same blend the renderer draws a smoothly moved body with, so the head sits on it.
    const Clock& clock = world->Time();
    // With FixedTime 1.00, a step of 0.02 and Time 1.005, alpha is 0.25.
    const float alpha =
        Mathf::Clamp01(static_cast<float>((clock.Time() - clock.FixedTime()) / clock.FixedDeltaTime()));
    return Mathf::LerpUnclamped(beforeStep_, node->Position(), alpha);
}

void Trail::LateUpdate() {
    LineRenderer* line = line_.Get();
    const World* world = GetWorld();
    if (!line || !world) return;
    const double now = world->Time().Time();
    const glm::vec3 head = DrawnPosition();
    if (count_ > 0 && glm::distance(head, lastDrawn_) > BreakDistance) Restart();
    lastDrawn_ = head;

    const int capacity = static_cast<int>(samples_.size());
    // N samples span N - 1 gaps: 12 over 0.15 s are about 0.0136 s apart.
    const double interval = Duration / static_cast<double>(std::max(1, capacity - 1));
    if (count_ == 0 || now - samples_[static_cast<size_t>(head_)].time >= interval) {
        head_ = (head_ + 1) % capacity;
        samples_[static_cast<size_t>(head_)] = {head, now};
        count_ = std::min(count_ + 1, capacity);
    }
    auto sample = [&](int back) -> const Sample& {
        // Adding capacity keeps the index from going negative: head_ 2, back 5 and capacity 12
        // give slot 9.
        return samples_[static_cast<size_t>((head_ - back + capacity) % capacity)];
    };
    // Leaves at least one sample, which `oldest` below needs.
    while (count_ > 1 && now - sample(count_ - 1).time > Duration)
        --count_;

    const Sample& oldest = sample(count_ - 1);
    const double age = now - oldest.time;
    const float speed = age > 0.0 ? glm::distance(head, oldest.position) / static_cast<float>(age) : 0.0f;
    // Speeds of 0.4 and 1.2 put 0.8 at half alpha. A FullSpeed not above MinSpeed makes a plain
    // on-off switch and avoids dividing by zero.
    visibility_ = FullSpeed > MinSpeed ? Mathf::Clamp01((speed - MinSpeed) / (FullSpeed - MinSpeed))
                                       : (speed >= MinSpeed ? 1.0f : 0.0f);
    // The head itself, then every older sample (one taken this very frame would repeat the head).
    int n = 0;
    const int first = sample(0).time >= now ? 1 : 0;
    const int points = 1 + count_ - first;
    if (visibility_ <= 0.0f || points < 2) {
        // Sampling goes on while the line is hidden, so history is ready when speed returns.
        line->SetEnabled(false);
        return;
    }
    line->SetPositionCount(points);
    line->SetPosition(n++, head);
    for (int back = first; back < count_; ++back)
        line->SetPosition(n++, sample(back).position);
    line->StartColor = {startColor_.r, startColor_.g, startColor_.b, startColor_.a * visibility_};
    line->EndColor = {endColor_.r, endColor_.g, endColor_.b, endColor_.a * visibility_};
    line->SetEnabled(true);
}

void Trail::Reflect(TypeBuilder<Trail>& type) {
    type.Field("Duration", &Trail::Duration)
        .Field("Points", &Trail::Points)
        .Field("MinSpeed", &Trail::MinSpeed)
        .Field("FullSpeed", &Trail::FullSpeed)
        .Field("BreakDistance", &Trail::BreakDistance)
        .Method("Restart", &Trail::Restart);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Trail)
