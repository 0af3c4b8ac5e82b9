#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace tw {

class World;

// The local stand-in for a platform service: a world system for its lifetime whose answers come as a
// platform's do, exactly once each, later, on the main thread: at the start of the first frame once their
// delay of game time has passed, never inside the request itself.
class PlatformService : public WorldSystem {
public:
    PlatformService(const PlatformService&) = delete;
    PlatformService& operator=(const PlatformService&) = delete;

    size_t PendingAnswers() const { return pending_.size(); }
    void BeginFrame(World& world) override;

protected:
    explicit PlatformService(World& world);
    ~PlatformService() override;

    // Gives `answer` after `delay` game seconds (at the next frame when 0 or less), and not before `ready`
    // (when given) says yes: an answer that waits for work done elsewhere, such as a write on disk.
    void AnswerLater(float delay, std::function<void()> answer, std::function<bool()> ready = {});

    World& world_;

private:
    struct Pending {
        double due;
        std::function<void()> answer;
        std::function<bool()> ready;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;  // kept, so that a frame with answers allocates nothing
};

}  // namespace tw
