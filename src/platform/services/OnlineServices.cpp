#include "platform/services/OnlineServices.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace tw {

namespace {
OnlineServices* currentOnlineServices = nullptr;
}  // namespace

OnlineServices::OnlineServices() : previousCurrent_(currentOnlineServices) {
    currentOnlineServices = this;
}

OnlineServices::~OnlineServices() {
    if (currentOnlineServices == this) currentOnlineServices = previousCurrent_;
}

OnlineServices* OnlineServices::Current() {
    return currentOnlineServices;
}

LocalOnlineServices::LocalOnlineServices(World& world, LocalOnlineServicesSettings settings)
    : world_(world), settings_(std::move(settings)) {
    world_.AddSystem(this);
}

LocalOnlineServices::~LocalOnlineServices() {
    world_.RemoveSystem(this);
}

void LocalOnlineServices::InitializeAsync(const OnlineServicesOptions& options, InitializeCallback onDone) {
    std::string error = std::move(scriptedError_);
    scriptedError_.clear();
    const auto& known = settings_.Environments;
    if (error.empty() && std::find(known.begin(), known.end(), options.Environment) == known.end())
        error = "environment '" + options.Environment + "' does not exist";
    const double due = world_.Time().Time() + std::max(0.0f, settings_.AnswerDelay);
    pending_.push_back({due, std::move(error), std::move(onDone)});
}

void LocalOnlineServices::BeginFrame(World& world) {
    if (pending_.empty()) return;
    // Answers given now may make new requests; those wait for a later frame.
    const double now = world.Time().Time() + 1e-6;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) {
        if (p.error.empty()) initialized_ = true;
        if (p.onDone) p.onDone(p.error);
    }
}

}  // namespace tw
