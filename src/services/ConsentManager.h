#pragma once
#include <functional>
#include <vector>

#include "platform/services/ConsentDialog.h"

namespace BrassOwl::CoreSetup {

// Whether advertising may use the player's data, asked where privacy law requires it and remembered
// ("K_Cnsnt", and "K_GDPR" for whether the law applies here). The game shows no advertising and collects
// nothing; the dialog says so, and the answer is only kept. Static, main thread.
class ConsentManager {
public:
    static constexpr const char* PrivacyPolicyURLsPath = "PrivacyPolicies/PrivacyPolicyURLs";
    static constexpr const char* AdvertisingToggleId = "toggle_advertising";

    // The start-up check: a stored answer is kept; otherwise the region decides between the dialog and
    // assumed consent. onComplete runs once the answer is settled.
    static void CheckForAdvertisingConsent(std::function<void()> onComplete);
    // The privacy service's consent dialog, localised, which the player must answer through its buttons.
    static void ShowConsentPopup();
    // First toggle off, first action button titled by "Privacy_ConfirmButton".
    static void LocaliseConsentPopup(tw::ConsentDialog& dialog);
    static void ConsentDialogueCompleted(tw::ConsentDialog& dialog,
                                         const std::vector<tw::ConsentDialog::ToggleResult>& results);
    static void SetConsent(bool consentGranted);

    // Forgets the continuation (a new run in the same process).
    static void Reset() { _onComplete = nullptr; }

private:
    static inline std::function<void()> _onComplete;
};

}  // namespace BrassOwl::CoreSetup
