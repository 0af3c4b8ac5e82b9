#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/WorldSystem.h"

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
class StoreReview : public WorldSystem {
public:
    using RequestCallback = std::function<void(ReviewToken token, std::string error)>;
    using LaunchCallback = std::function<void()>;

    explicit StoreReview(World& world, StoreReviewSettings settings = {});
    ~StoreReview() override;
    StoreReview(const StoreReview&) = delete;
    StoreReview& operator=(const StoreReview&) = delete;

    // The instance the game uses (the most recently created one that still exists), or null.
    static StoreReview* Current();

    void RequestReviewFlow(RequestCallback onDone);
    void LaunchReviewFlow(ReviewToken token, LaunchCallback onDone);

    // The next request fails with this error (as when the store is unreachable).
    void ScriptRequestFailure(std::string error) { scriptedError_ = std::move(error); }
    int RequestsMade() const { return requests_; }
    int FlowsLaunched() const { return launched_; }
    size_t PendingAnswers() const { return pending_.size(); }

    void BeginFrame(World& world) override;

private:
    struct Pending {
        double due;
        std::function<void()> answer;
    };
    void Later(std::function<void()> answer);

    World& world_;
    StoreReviewSettings settings_;
    std::vector<Pending> pending_;
    std::string scriptedError_;
    int requests_ = 0;
    int launched_ = 0;
    int nextSerial_ = 1;
    StoreReview* previousCurrent_ = nullptr;
};

}  // namespace tw
