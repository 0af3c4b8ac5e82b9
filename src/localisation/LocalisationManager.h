#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/FontCollection.h"
#include "localisation/ILanguageListener.h"
#include "localisation/Language.h"
#include "localisation/LocalisedFontLookup.h"
#include "localisation/LocalisedStrings.h"
#include "platform/os/SystemLocale.h"

namespace tw {
class Text;
}

namespace BrassOwl::Localisation {

// Every text the player sees, in the current language: the string table and the font lookup (authored
// assets loaded by resource path), the start language, and the labels that follow a change of language.
// Static; initialises on the first lookup or font query. Main thread only.
class LocalisationManager {
public:
    static constexpr const char* LOCALISED_STRINGS_PATH = "Localisation/LocalisedStrings";
    static constexpr const char* FONT_LOOKUP_PATH = "Localisation/LocalisedFonts";

    static Language CurrentLanguage() { return _currentLanguage; }

    // Loads the table and the fonts and chooses the start language, once.
    static void Initialise();
    // The text of `key` in the current language; English when it has none there (with a warning); empty
    // when English has none either (a second warning).
    static std::string Localise(std::string_view key);
    // The font of a text style in the current language: style 0 and 1 with or without bold, any other
    // style the header-3 regular font. Languages without fonts of their own use English's.
    static const std::string& GetFont(int style, bool bold);
    // Arabic sizes every label automatically (its script runs wider and taller); other languages use
    // the label's authored size and its own auto-size choice.
    static void FormatText(tw::Text& label, float defaultSize, bool forceAutoSize);

    static void SubscribeLanguageListener(ILanguageListener* listener);
    static void UnsubscribeLanguageListener(ILanguageListener* listener);
    // Makes `language` current and tells every listener in the order they subscribed. Stores nothing.
    static void UpdateLanguage(Language language);
    // Stores the current language ("K_LNG").
    static void SaveLanguage();
    // The start language: the table's override, else a language forced for the run, else the stored
    // preference, else the system language (stored at once).
    static void SetLanguage();
    static void CheckLocalisedStrings();

    // Tooling lookups: load the table without choosing a language.
    static std::vector<std::string> GetKeys();
    static std::string GetEnglish(std::string_view key);
    static std::string GetInLanguage(std::string_view key, Language language);

    // A language chosen for one run (--language): it wins over the stored choice and is not stored.
    static inline std::optional<Language> ForcedLanguage;
    // Where the device's language comes from (the locale environment unless replaced).
    static inline std::function<tw::SystemLocale()> SystemLocaleReader = &tw::SystemLocale::Current;
    // Forgets the table, the fonts, the language and the listeners: the next lookup starts afresh.
    static void Reset();
    static const LocalisedStrings* Table() { return _strings; }

private:
    static inline Language _currentLanguage = Language::English;
    static inline const LocalisedStrings* _strings = nullptr;
    static inline bool _initialised = false;
    static inline std::map<Language, FontCollection> _fonts;
    static inline std::vector<ILanguageListener*> _listeners;
    static inline int _notifying = 0;
};

}  // namespace BrassOwl::Localisation
