#include "platform/services/PrivacyService.h"

#include <algorithm>
#include <array>

#include "platform/scene/World.h"
#include "platform/services/ConsentDialog.h"

namespace tw {

namespace {

// The European Economic Area: the 27 members of the EU, then Iceland, Liechtenstein and Norway.
constexpr std::array<std::string_view, 30> kArea = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};
}  // namespace

PrivacyService::PrivacyService(World& world, PrivacySettings settings)
    : PlatformService(world), settings_(std::move(settings)) {}

PrivacyRegion PrivacyService::RegionOfTerritory(std::string_view territory) {
    if (territory.empty()) return PrivacyRegion::Undetermined;
    // Greece is "GR" in ISO 3166 but "EL" in the EU's own lists.
    if (territory == "EL") return PrivacyRegion::InArea;
    return std::find(kArea.begin(), kArea.end(), territory) != kArea.end() ? PrivacyRegion::InArea
                                                                           : PrivacyRegion::NotInArea;
}

void PrivacyService::RequestRegion(RegionCallback onDone) {
    // Answered from the territory as it is when the answer is given (SetTerritory may come between).
    AnswerLater(settings_.AnswerDelay, [this, onDone = std::move(onDone)] {
        if (onDone) onDone(RegionOfTerritory(settings_.Territory));
    });
}

ConsentDialog* PrivacyService::DefaultConsentDialog() const {
    return world_.FindObjectOfType<ConsentDialog>(true);
}

}  // namespace tw
