/*
 * Simulates a store's review prompt by counting requests and launches and answering both through
 * AnswerLater after the same delay.
 */
#include "platform/services/StoreReview.h"

#include <utility>

#include "platform/os/Log.h"

namespace tw {

StoreReview::StoreReview(World& world, StoreReviewSettings settings)
    : PlatformService(world), settings_(settings) {}

void StoreReview::RequestReviewFlow(RequestCallback onDone) {
    ++requests_;
    // Taking the scripted error also empties it, so it fails one request; that request gets serial
    // 0, which LaunchReviewFlow answers without counting.
    std::string error = std::exchange(scriptedError_, {});
    const ReviewToken token{error.empty() ? nextSerial_++ : 0};
    AnswerLater(settings_.AnswerDelay, [onDone = std::move(onDone), token, error = std::move(error)] {
        if (onDone) onDone(token, error);
    });
}

void StoreReview::LaunchReviewFlow(ReviewToken token, LaunchCallback onDone) {
    if (token.Serial > 0) {
        if (launched_ == 0) Log::Info("Store review requested: the local store has no review sheet to show");
        ++launched_;
    }
    AnswerLater(settings_.AnswerDelay, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

}  // namespace tw
