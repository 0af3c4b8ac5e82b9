#include "platform/services/StoreReview.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
StoreReview* currentStoreReview = nullptr;
}  // namespace

StoreReview::StoreReview(World& world, StoreReviewSettings settings)
    : world_(world), settings_(settings), previousCurrent_(currentStoreReview) {
    currentStoreReview = this;
    world_.AddSystem(this);
}

StoreReview::~StoreReview() {
    world_.RemoveSystem(this);
    if (currentStoreReview == this) currentStoreReview = previousCurrent_;
}

StoreReview* StoreReview::Current() {
    return currentStoreReview;
}

void StoreReview::Later(std::function<void()> answer) {
    pending_.push_back({world_.Time().Time() + std::max(0.0f, settings_.AnswerDelay), std::move(answer)});
}

void StoreReview::RequestReviewFlow(RequestCallback onDone) {
    ++requests_;
    std::string error = std::exchange(scriptedError_, {});
    const ReviewToken token{error.empty() ? nextSerial_++ : 0};
    Later([onDone = std::move(onDone), token, error = std::move(error)] {
        if (onDone) onDone(token, error);
    });
}

void StoreReview::LaunchReviewFlow(ReviewToken token, LaunchCallback onDone) {
    if (token.Serial > 0) {
        if (launched_ == 0) Log::Info("Store review requested: the local store has no review sheet to show");
        ++launched_;
    }
    Later([onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

void StoreReview::BeginFrame(World& world) {
    if (pending_.empty()) return;
    // Answers given now may make new requests; those wait for a later frame.
    const double now = world.Time().Time() + 1e-6;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) p.answer();
}

}  // namespace tw
