/*
 * Reopens the consent dialog on press, and removes its own node at PreInit when the stored flag
 * says consent is not required.
 */
#include "services/PrivacySettingsButton.h"

#include "persistence/SaveLoadManager.h"
#include "platform/scene/World.h"
#include "services/ConsentManager.h"

void PrivacySettingsButton::PreInit() {
    // The button goes only when a flag is stored and it is false; with nothing stored yet it
    // stays.
    bool required = true;
    if (BrassOwl::SaveLoad::SaveLoadManager::GetGDPRRequiredSet(required) && !required)
        if (tw::World* world = GetWorld()) world->Destroy(GetNode());
    UIButton::PreInit();
}

void PrivacySettingsButton::DoThing() {
    UIButton::DoThing();
    BrassOwl::CoreSetup::ConsentManager::ShowConsentPopup();
}

void PrivacySettingsButton::Reflect(tw::TypeBuilder<PrivacySettingsButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(PrivacySettingsButton)
