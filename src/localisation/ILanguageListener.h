#pragma once

namespace BrassOwl::Localisation {

// Told when the current language changes, to show its texts and fonts in the new one.
class ILanguageListener {
public:
    virtual ~ILanguageListener() = default;
    virtual void LanguageUpdated() = 0;
};

}  // namespace BrassOwl::Localisation
