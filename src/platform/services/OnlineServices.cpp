/*
 * Answers an initialisation request by checking its environment against the configured list, then
 * reporting through AnswerLater.
 */
#include "platform/services/OnlineServices.h"

#include <algorithm>

namespace tw {

LocalOnlineServices::LocalOnlineServices(World& world, LocalOnlineServicesSettings settings)
    : PlatformService(world), settings_(std::move(settings)) {}

void LocalOnlineServices::InitializeAsync(const OnlineServicesOptions& options, InitializeCallback onDone) {
    // Taken when the request is made, so a scripted error fails one request only, and it wins over
    // the environment check.
    std::string error = std::move(scriptedError_);
    scriptedError_.clear();
    const auto& known = settings_.Environments;
    if (error.empty() && std::find(known.begin(), known.end(), options.Environment) == known.end())
        error = "environment '" + options.Environment + "' does not exist";
    AnswerLater(settings_.AnswerDelay, [this, error = std::move(error), onDone = std::move(onDone)] {
        // A later failure does not undo an earlier success.
        if (error.empty()) initialized_ = true;
        if (onDone) onDone(error);
    });
}

}  // namespace tw
