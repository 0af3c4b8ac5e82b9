#pragma once
#include <string>

#include "localisation/LocalisableFont.h"

namespace BrassOwl::Localisation {

// A text label that shows the string of Key in the current language, in that language's font for its
// style, and follows every change of language.
class LocalisableText : public LocalisableFont {
public:
    std::string Key;

    void LanguageUpdated() override;

    static void Reflect(tw::TypeBuilder<LocalisableText>& type);
};

}  // namespace BrassOwl::Localisation
