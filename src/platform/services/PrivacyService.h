#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/CurrentInstance.h"
#include "platform/services/PlatformService.h"

namespace tw {

class ConsentDialog;
class World;

// Where privacy law asks for consent before data is used for advertising.
enum class PrivacyRegion { Undetermined, InArea, NotInArea };

struct PrivacySettings {
    // ISO 3166 territory the device is in ("DE", "BR"); empty: unknown, so the region is undetermined.
    std::string Territory;
    float AnswerDelay = 0.05f;  // game seconds from a request to its answer
    bool AskAtStartup = true;   // whether the game's start-up check should run at all (off in headless runs)
};

// The platform privacy service, kept on the device: the region check answers from the territory of the
// user's locale (the European Economic Area: the EU, Iceland, Liechtenstein, Norway), and the consent
// dialog is the one authored in the loaded scenes (a ConsentDialog, usually hidden in the core scene).
// Nothing is sent anywhere. Answers come exactly once, later, on the main thread.
class PrivacyService : public PlatformService, public CurrentInstance<PrivacyService> {
public:
    using RegionCallback = std::function<void(PrivacyRegion)>;

    PrivacyService(World& world, PrivacySettings settings);

    void RequestRegion(RegionCallback onDone);
    // The dialog found in the loaded scenes (hidden ones included), or null when none is authored.
    ConsentDialog* DefaultConsentDialog() const;

    static PrivacyRegion RegionOfTerritory(std::string_view territory);
    void SetTerritory(std::string territory) { settings_.Territory = std::move(territory); }
    const PrivacySettings& Settings() const { return settings_; }

private:
    PrivacySettings settings_;
};

}  // namespace tw
