/*
 * Runs the base button's action, then passes its direction to the LanguageSetting it refers to;
 * without one, a press does only what UIButton does.
 */
#include "localisation/LanguageButton.h"

#include "localisation/LanguageSetting.h"

namespace BrassOwl::Localisation {

void LanguageButton::DoThing() {
    UIButton::DoThing();
    if (Localisation::LanguageSetting* setting = LanguageSetting.Get()) setting->CycleLanguage(Left);
}

void LanguageButton::Reflect(tw::TypeBuilder<LanguageButton>& type) {
    type.Base<UIButton>()
        .Field("LanguageSetting", &LanguageButton::LanguageSetting)
        .Field("Left", &LanguageButton::Left);
}

}  // namespace BrassOwl::Localisation

TW_REGISTER_COMPONENT(BrassOwl::Localisation::LanguageButton)
