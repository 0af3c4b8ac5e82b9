/*
 * Replaces the base's LanguageUpdated to set the text for Key and then call ApplyFont; subscribing
 * and remembering the label and its default size come from LocalisableFont.
 */
#include "localisation/LocalisableText.h"

#include "localisation/LocalisationManager.h"
#include "platform/ui/Text.h"

namespace BrassOwl::Localisation {

void LocalisableText::LanguageUpdated() {
    tw::Text* label = _text.Get();
    if (!label) return;
    label->SetText(LocalisationManager::Localise(Key));
    ApplyFont();
}

void LocalisableText::Reflect(tw::TypeBuilder<LocalisableText>& type) {
    type.Base<LocalisableFont>().Field("Key", &LocalisableText::Key);
}

}  // namespace BrassOwl::Localisation

TW_REGISTER_COMPONENT(BrassOwl::Localisation::LocalisableText)
