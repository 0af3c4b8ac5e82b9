/*
 * Starts the consent check from Begin with an empty continuation, so nothing here waits for the
 * answer. A privacy service can turn this off through AskAtStartup; with no service the check
 * still runs.
 */
#include "services/ConsentStartupCheck.h"

#include "platform/services/PrivacyService.h"
#include "services/ConsentManager.h"

void ConsentStartupCheck::Begin() {
    const tw::PrivacyService* privacy = tw::PrivacyService::Current();
    if (privacy && !privacy->Settings().AskAtStartup) return;
    BrassOwl::CoreSetup::ConsentManager::CheckForAdvertisingConsent([] {});
}

void ConsentStartupCheck::Reflect(tw::TypeBuilder<ConsentStartupCheck>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(ConsentStartupCheck)
