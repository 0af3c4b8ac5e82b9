#pragma once
#include "ui/UIButton.h"

namespace BrassOwl::Localisation {

class LanguageSetting;

// One arrow of the language selector: steps to the previous (Left) or next language.
class LanguageButton : public UIButton {
public:
    tw::Ref<Localisation::LanguageSetting> LanguageSetting;
    bool Left = false;

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<LanguageButton>& type);
};

}  // namespace BrassOwl::Localisation
