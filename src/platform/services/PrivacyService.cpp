#include "platform/services/PrivacyService.h"

#include <algorithm>
#include <array>

#include "platform/scene/World.h"
#include "platform/services/ConsentDialog.h"

namespace tw {

namespace {
PrivacyService* currentPrivacyService = nullptr;

// The European Economic Area: the 27 members of the EU, then Iceland, Liechtenstein and Norway.
constexpr std::array<std::string_view, 30> kArea = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};
}  // namespace

PrivacyService::PrivacyService(World& world, PrivacySettings settings)
    : world_(world), settings_(std::move(settings)), previousCurrent_(currentPrivacyService) {
    currentPrivacyService = this;
    world_.AddSystem(this);
}

PrivacyService::~PrivacyService() {
    world_.RemoveSystem(this);
    if (currentPrivacyService == this) currentPrivacyService = previousCurrent_;
}

PrivacyService* PrivacyService::Current() {
    return currentPrivacyService;
}

PrivacyRegion PrivacyService::RegionOfTerritory(std::string_view territory) {
    if (territory.empty()) return PrivacyRegion::Undetermined;
    // Greece is "GR" in ISO 3166 but "EL" in the EU's own lists.
    if (territory == "EL") return PrivacyRegion::InArea;
    return std::find(kArea.begin(), kArea.end(), territory) != kArea.end() ? PrivacyRegion::InArea
                                                                           : PrivacyRegion::NotInArea;
}

void PrivacyService::RequestRegion(RegionCallback onDone) {
    pending_.push_back({world_.Time().Time() + std::max(0.0f, settings_.AnswerDelay), std::move(onDone)});
}

ConsentDialog* PrivacyService::DefaultConsentDialog() const {
    return world_.FindObjectOfType<ConsentDialog>(true);
}

void PrivacyService::BeginFrame(World& world) {
    const double now = world.Time().Time() + 1e-6;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    const PrivacyRegion region = RegionOfTerritory(settings_.Territory);
    for (auto& p : due)
        if (p.onDone) p.onDone(region);
}

}  // namespace tw
