#pragma once
#include <functional>
#include <string>

#include "platform/services/CurrentInstance.h"
#include "platform/services/PlatformService.h"

namespace tw {

class World;

// A token for one review flow, as the store hands it out.
struct ReviewToken {
    int Serial = 0;
};

struct StoreReviewSettings {
    float AnswerDelay = 0.05f;  // game seconds from a request to its answer
};

// The store's in-app review flow: request a flow (answered with a token or an error), then launch it with
// that token. Like every platform request each is answered exactly once, later, on the main thread.
// There is no store on a Linux desktop: the local flow shows no review sheet; it records each launched
// flow and logs the first launch of a run once, so a player is never interrupted by a dialog that cannot
// be answered.
class StoreReview : public PlatformService, public CurrentInstance<StoreReview> {
public:
    using RequestCallback = std::function<void(ReviewToken token, std::string error)>;
    using LaunchCallback = std::function<void()>;

    explicit StoreReview(World& world, StoreReviewSettings settings = {});

    void RequestReviewFlow(RequestCallback onDone);
    void LaunchReviewFlow(ReviewToken token, LaunchCallback onDone);

    // The next request fails with this error (as when the store is unreachable).
    void ScriptRequestFailure(std::string error) { scriptedError_ = std::move(error); }
    int RequestsMade() const { return requests_; }
    int FlowsLaunched() const { return launched_; }

private:
    StoreReviewSettings settings_;
    std::string scriptedError_;
    int requests_ = 0;
    int launched_ = 0;
    int nextSerial_ = 1;
};

}  // namespace tw
