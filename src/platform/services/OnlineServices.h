#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/CurrentInstance.h"
#include "platform/services/PlatformService.h"

namespace tw {

class World;

struct OnlineServicesOptions {
    std::string Environment;  // the services' environment, e.g. "production"
};

// The engine vendor's online services: only their initialisation, which the game starts and forgets.
// Like every platform request it is answered exactly once, later, on the main thread; an empty error
// means it succeeded.
// The instance the game uses is Current().
class OnlineServices : public CurrentInstance<OnlineServices> {
public:
    using InitializeCallback = std::function<void(std::string error)>;

    virtual ~OnlineServices() = default;
    virtual void InitializeAsync(const OnlineServicesOptions& options, InitializeCallback onDone) = 0;
    virtual bool IsInitialized() const = 0;
};

struct LocalOnlineServicesSettings {
    std::vector<std::string> Environments{"production"};  // the environments that exist
    float AnswerDelay = 0.05f;                            // game seconds from a request to its answer
};

// The local stand-in: there is no vendor service on Linux, so an initialisation succeeds when its
// environment is one of the configured ones and fails with the reason otherwise (or with a scripted
// error, to try the failure path).
class LocalOnlineServices : public OnlineServices, public PlatformService {
public:
    LocalOnlineServices(World& world, LocalOnlineServicesSettings settings = {});

    void InitializeAsync(const OnlineServicesOptions& options, InitializeCallback onDone) override;
    bool IsInitialized() const override { return initialized_; }

    // The next initialisation fails with this error.
    void ScriptFailure(std::string error) { scriptedError_ = std::move(error); }

private:
    LocalOnlineServicesSettings settings_;
    std::string scriptedError_;
    bool initialized_ = false;
};

}  // namespace tw
