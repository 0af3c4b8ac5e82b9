/*
 * Holds answers until their time has come and their ready check agrees, then gives them at the
 * start of a frame in the order they were requested.
 */
#include "platform/services/PlatformService.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/World.h"

namespace tw {

PlatformService::PlatformService(World& world) : world_(world) {
    world_.AddSystem(this);
}

PlatformService::~PlatformService() {
    world_.RemoveSystem(this);
}

void PlatformService::AnswerLater(float delay, std::function<void()> answer, std::function<bool()> ready) {
    pending_.push_back({world_.Time().Time() + std::max(0.0f, delay), std::move(answer), std::move(ready)});
}

void PlatformService::BeginFrame(World& world) {
    if (pending_.empty()) return;
    // Answers given now may make new requests; those wait for a later frame.
    const double now = world.Time().Time() + 1e-6;
    // Waiting answers go to the front, due ones to the back, both keeping their order.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) {
        return p.due > now || (p.ready && !p.ready());
    });
    delivering_.clear();
    std::move(split, pending_.end(), std::back_inserter(delivering_));
    // Removed before any answer runs, since an answer may call AnswerLater and so change pending_.
    pending_.erase(split, pending_.end());
    for (Pending& p : delivering_)
        p.answer();
    delivering_.clear();
}

}  // namespace tw
