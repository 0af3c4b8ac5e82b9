/*
 * Sends one initialization request for the configured environment and turns a missing service or a
 * reported error into a warning.
 */
#include "core/InitializeFoundryServices.h"

#include "platform/os/Log.h"
#include "platform/services/OnlineServices.h"

namespace {
void LogFailure(const std::string& message) {
    tw::Log::Warning("***InitializeGamingServices: Error initializing: " + message);
}
}  // namespace

void InitializeFoundryServices::InitializeGamingServices() {
    tw::OnlineServicesOptions options;
    options.Environment = environment;
    tw::OnlineServices* services = tw::OnlineServices::Current();
    if (!services) {
        LogFailure("the online services are not available");
        return;
    }
    services->InitializeAsync(options, [](const std::string& error) {
        // An empty string means success. The callback captures nothing, so it may run long after
        // this function has returned.
        if (!error.empty()) LogFailure(error);
    });
}
