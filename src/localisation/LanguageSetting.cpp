/*
 * An arrow press makes the neighbouring language current through LocalisationManager, which tells
 * the labels. _changedLanguage follows the presses, while _currentLanguage keeps the language from
 * opening or from the last save. OverlayChanged notices when the settings overlay is left and
 * calls SettingsClosed, which compares the two.
 */
#include "localisation/LanguageSetting.h"

#include "core/StateController.h"
#include "localisation/LocalisationManager.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace BrassOwl::Localisation {

void LanguageSetting::OnEnable() {
    UpdateText();
    // UpdateText comes first because its lookup initialises the manager when a label is set;
    // before that, CurrentLanguage could still be the default English.
    _currentLanguage = _changedLanguage = LocalisationManager::CurrentLanguage();
    if (::StateController* states = StateController.Get())
        states->OverlayStateChanged.Subscribe(this, &LanguageSetting::OverlayChanged);
}

void LanguageSetting::OnDisable() {
    if (::StateController* states = StateController.Get())
        states->OverlayStateChanged.Unsubscribe(this, &LanguageSetting::OverlayChanged);
}

void LanguageSetting::OverlayChanged() {
    const ::StateController* states = StateController.Get();
    // Both states are tested, so opening the settings or moving between two other overlays stores
    // nothing.
    if (states && states->PreviousOverlayState == states->SettingsState &&
        states->CurrentOverlayState != states->SettingsState)
        SettingsClosed();
}

void LanguageSetting::UpdateText() {
    tw::Text* label = _languageText.Get();
    if (!label) return;
    label->SetText(LocalisationManager::Localise("UI_Language"));
    label->Font = LocalisationManager::GetFont(0, true);
}

void LanguageSetting::CycleLanguage(bool left) {
    const int step = left ? -1 : 1;
    // LanguageCount is added because % of a negative number is not positive in C++: left from 0
    // gives (0 - 1 + 21) % 21 = 20, and right from 20 gives 42 % 21 = 0.
    const int next = (static_cast<int>(_changedLanguage) + step + LanguageCount) % LanguageCount;
    _changedLanguage = static_cast<Language>(next);
    LocalisationManager::UpdateLanguage(_changedLanguage);
    UpdateText();
}

void LanguageSetting::SettingsClosed() {
    // Cycling away and back to the opening language leaves the two equal, so nothing is written.
    if (_changedLanguage == _currentLanguage) return;
    LocalisationManager::SaveLanguage();
    _currentLanguage = _changedLanguage;
}

void LanguageSetting::SetArrows() {
    const int value = static_cast<int>(_changedLanguage);
    if (tw::Node* l = _leftArrow.Get()) l->SetActive(value > 0);
    if (tw::Node* r = _rightArrow.Get()) r->SetActive(value < LanguageCount - 1);
}

void LanguageSetting::Reflect(tw::TypeBuilder<LanguageSetting>& type) {
    type.Field("_leftArrow", &LanguageSetting::_leftArrow)
        .Field("_rightArrow", &LanguageSetting::_rightArrow)
        .Field("_languageText", &LanguageSetting::_languageText)
        .Field("StateController", &LanguageSetting::StateController)
        .Method("PressedLeft", &LanguageSetting::PressedLeft)
        .Method("PressedRight", &LanguageSetting::PressedRight)
        .Method("SettingsClosed", &LanguageSetting::SettingsClosed)
        .Method("SetArrows", &LanguageSetting::SetArrows);
}

}  // namespace BrassOwl::Localisation

TW_REGISTER_COMPONENT(BrassOwl::Localisation::LanguageSetting)
