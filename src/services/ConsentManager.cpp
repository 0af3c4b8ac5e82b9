/*
 * Settles the advertising consent through one static continuation, _onComplete.
 * CheckForAdvertisingConsent either finishes at once from a stored answer, finishes when the
 * region comes back as outside the area, or shows the dialog and leaves the finish to
 * ConsentDialogueCompleted. The dialog can also be opened on its own, in which case the
 * continuation is normally empty and only the answer is stored.
 */
#include "services/ConsentManager.h"

#include "localisation/LocalisationManager.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/Resources.h"
#include "platform/os/Log.h"
#include "platform/services/ConsentToggle.h"
#include "platform/services/PrivacyService.h"
#include "services/PrivacyPolicyURLs.h"

namespace BrassOwl::CoreSetup {

using BrassOwl::SaveLoad::SaveLoadManager;

namespace {
// Owns the one subscription to a dialog's completion.
const int g_subscriber = 0;
}  // namespace

void ConsentManager::CheckForAdvertisingConsent(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    bool stored = false;
    if (SaveLoadManager::GetConsentChosen(stored)) {
        SetConsent(stored);
        // The exchange empties _onComplete before the call, so the continuation runs once, and one
        // that starts another check does not have its new continuation wiped afterwards.
        if (auto done = std::exchange(_onComplete, nullptr)) done();
        return;
    }
    tw::PrivacyService* privacy = tw::PrivacyService::Current();
    if (!privacy) {
        // No privacy service to ask: treated as undetermined, so the player is asked.
        tw::Log::Warning("No privacy service: asking for consent");
        SaveLoadManager::SetGDPRRequired(true);
        tw::Log::Info("Show consent popup");
        ShowConsentPopup();
        return;
    }
    // The lambda captures nothing and works on the static state, so it depends on no object
    // staying alive until the region arrives.
    privacy->RequestRegion([](tw::PrivacyRegion region) {
        // Any region other than NotInArea counts as required, so an uncertain result leads to the
        // question and not to assumed consent.
        const bool required = region != tw::PrivacyRegion::NotInArea;
        SaveLoadManager::SetGDPRRequired(required);
        if (required) {
            tw::Log::Info("Show consent popup");
            ShowConsentPopup();
            return;
        }
        tw::Log::Info("SetConsentToTrue");
        SetConsent(true);
        if (auto done = std::exchange(_onComplete, nullptr)) done();
    });
}

void ConsentManager::ShowConsentPopup() {
    tw::PrivacyService* privacy = tw::PrivacyService::Current();
    tw::ConsentDialog* dialog = privacy ? privacy->DefaultConsentDialog() : nullptr;
    if (!dialog) {
        tw::Log::Error("<color=red>No consent dialog in the loaded scenes</color>");
        return;
    }
    LocaliseConsentPopup(*dialog);
    // Dropping the earlier subscription first keeps a single one when the dialog is opened again
    // before it was completed; otherwise one completion would be handled twice.
    dialog->Completed.UnsubscribeAll(&g_subscriber);
    dialog->Completed.Subscribe(&g_subscriber, &ConsentManager::ConsentDialogueCompleted);
    dialog->Show(false);
}

void ConsentManager::LocaliseConsentPopup(tw::ConsentDialog& dialog) {
    std::string error;
    // A failed load is only logged, and the dialog is still prepared and shown.
    if (!tw::Resources::Load<Advertising::PrivacyPolicyURLs>(PrivacyPolicyURLsPath, error))
        tw::Log::Warning("No privacy policy addresses: " + error);
    const std::vector<tw::ConsentToggle*> toggles = dialog.Toggles();
    // Set on every opening, so the player starts from off even after an earlier yes.
    if (!toggles.empty()) toggles.front()->Set(false);
    dialog.SetActionButtonTitle(0, Localisation::LocalisationManager::Localise("Privacy_ConfirmButton"));
}

void ConsentManager::ConsentDialogueCompleted(tw::ConsentDialog& dialog,
                                              const std::vector<tw::ConsentDialog::ToggleResult>& results) {
    dialog.Completed.UnsubscribeAll(&g_subscriber);
    // Results are matched by id and other toggles are ignored. If the advertising toggle is not
    // among them, no answer is stored, yet the continuation still runs.
    for (const auto& r : results)
        if (r.Id == AdvertisingToggleId) SetConsent(r.On);
    // The start-up continuation runs once; a dialog reopened from the settings does not run it again.
    if (auto done = std::exchange(_onComplete, nullptr)) done();
}

void ConsentManager::SetConsent(bool consentGranted) {
    SaveLoadManager::SetConsentGiven(consentGranted);
}

}  // namespace BrassOwl::CoreSetup
