/*
 * Looks up texts and fonts by the current language and passes a change of it on to the subscribed
 * listeners. Initialise does its work once: it loads the table, picks the start language and then
 * fills _fonts. UpdateLanguage changes the language in memory alone, and SaveLanguage hands it to
 * SaveLoadManager. GetKeys, GetEnglish and GetInLanguage need just the table, so they skip
 * Initialise.
 */
#include "localisation/LocalisationManager.h"

#include <algorithm>

#include "persistence/SaveLoadManager.h"
#include "platform/content/Resources.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/ui/Text.h"

namespace BrassOwl::Localisation {

using BrassOwl::SaveLoad::SaveLoadManager;

void LocalisationManager::CheckLocalisedStrings() {
    if (_strings) return;
    std::string error;
    _strings = tw::Resources::Load<LocalisedStrings>(LOCALISED_STRINGS_PATH, error);
    if (!_strings) tw::Log::Error("<color=red>No string table: " + error + "</color>");
}

void LocalisationManager::Initialise() {
    if (_initialised) return;
    // Set before the work, so a table or lookup that fails to load is not tried again on each
    // text.
    _initialised = true;
    CheckLocalisedStrings();
    // Needs the table loaded first, as its override is what SetLanguage looks at before anything
    // else.
    SetLanguage();
    std::string error;
    const auto* lookup = tw::Resources::Load<LocalisedFontLookup>(FONT_LOOKUP_PATH, error);
    if (!lookup) tw::Log::Error("<color=red>No font lookup: " + error + "</color>");
    // Listeners that subscribed before the first lookup stay subscribed.
    _fonts.clear();
    // If a language is listed twice, emplace keeps the first entry.
    if (lookup)
        for (const LanguageFontCollection& entry : lookup->_fontCollection)
            _fonts.emplace(entry._language, entry._collection);
}

void LocalisationManager::SetLanguage() {
    // The override and the forced language both return before anything is stored, so neither
    // replaces the player's preference here.
    if (_strings && _strings->OverrideLanguage) {
        tw::Log::Warning(
            tw::Format("Overriding language to {0}!", LanguageName(_strings->OverriddenLanguage)));
        _currentLanguage = _strings->OverriddenLanguage;
        return;
    }
    if (ForcedLanguage) {
        _currentLanguage = *ForcedLanguage;
        return;
    }
    Language stored = Language::English;
    if (SaveLoadManager::SetLanguage(stored)) {
        // A number that names no language (an edited preference) counts as none stored.
        if (IsValidLanguage(static_cast<int>(stored))) {
            _currentLanguage = stored;
            return;
        }
        tw::Log::Warning(tw::Format("The stored language {0} is unknown; using the system language",
                                    static_cast<int>(stored)));
    }
    const tw::SystemLocale locale = SystemLocaleReader ? SystemLocaleReader() : tw::SystemLocale{};
    _currentLanguage = LanguageOfLocale(locale.Language, locale.Territory, locale.Script);
    // Once stored, this choice is used on later starts even if the device's language has changed
    // since.
    SaveLoadManager::ApplyLanguage(_currentLanguage);
}

std::string LocalisationManager::Localise(std::string_view key) {
    Initialise();
    std::string text;
    if (_strings && _strings->GetLocalised(key, _currentLanguage, text)) return text;
    tw::Log::Warning(
        tw::Format("Couldn't find localised string for {0} in {1}.", key, LanguageName(_currentLanguage)));
    // With English current this repeats the failed lookup, and both warnings are logged.
    if (_strings && _strings->GetLocalised(key, Language::English, text)) return text;
    tw::Log::Warning("Couldn't find localised string for " + std::string(key) +
                     " in English as a backup either. Returning empty.");
    return {};
}

const std::string& LocalisationManager::GetFont(int style, bool bold) {
    Initialise();
    // Static because a reference into it is returned; its empty strings are the answer when
    // neither language has fonts.
    static const FontCollection none;
    const FontCollection* c = &none;
    // English is taken first and replaced if the current language has its own entry. The fallback
    // is by whole collection, so an empty font in that entry is not filled in from English.
    if (auto it = _fonts.find(Language::English); it != _fonts.end()) c = &it->second;
    if (auto it = _fonts.find(_currentLanguage); it != _fonts.end()) c = &it->second;
    switch (style) {
        case 0:
            return bold ? c->FontHeader1_Bold() : c->FontHeader1_Reg();
        case 1:
            return bold ? c->FontHeader2_Bold() : c->FontHeader2_Reg();
        default:
            return c->FontHeader3_Reg();
    }
}

void LocalisationManager::FormatText(tw::Text& label, float defaultSize, bool forceAutoSize) {
    if (_currentLanguage == Language::Arabic) {
        label.AutoSize = true;
        return;
    }
    label.AutoSize = forceAutoSize;
    label.FontSize = defaultSize;
}

void LocalisationManager::SubscribeLanguageListener(ILanguageListener* listener) {
    _listeners.push_back(listener);
}

void LocalisationManager::UnsubscribeLanguageListener(ILanguageListener* listener) {
    // If B of A, B, C leaves while being told at index 1, erasing it would move C to 1 and the
    // loop, going on to 2, would miss it.
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    // While listeners are being told, a gap keeps the positions of those still to come.
    if (_notifying > 0)
        *it = nullptr;
    else
        _listeners.erase(it);
}

void LocalisationManager::UpdateLanguage(Language language) {
    _currentLanguage = language;
    // Counts nested calls, since a listener may change the language while it is told. Gaps are
    // removed when the outermost call ends, because an inner removal would shift the entries under
    // the outer loop.
    ++_notifying;
    // By index: a listener may subscribe others while it is told (they are told too).
    for (size_t i = 0; i < _listeners.size(); ++i)
        if (ILanguageListener* l = _listeners[i]) l->LanguageUpdated();
    if (--_notifying == 0) std::erase(_listeners, nullptr);
}

void LocalisationManager::SaveLanguage() {
    SaveLoadManager::ApplyLanguage(_currentLanguage);
}

std::vector<std::string> LocalisationManager::GetKeys() {
    CheckLocalisedStrings();
    return _strings ? _strings->GetKeys() : std::vector<std::string>{};
}

std::string LocalisationManager::GetEnglish(std::string_view key) {
    return GetInLanguage(key, Language::English);
}

std::string LocalisationManager::GetInLanguage(std::string_view key, Language language) {
    CheckLocalisedStrings();
    std::string text;
    if (_strings && _strings->GetLocalised(key, language, text)) return text;
    // The message takes the place of the text, so a caller cannot tell a failure by an empty
    // string.
    return tw::Format("Warning: {0} not found!", LanguageName(language));
}

void LocalisationManager::Reset() {
    _strings = nullptr;
    _initialised = false;
    _fonts.clear();
    _listeners.clear();
    _notifying = 0;
    _currentLanguage = Language::English;
    ForcedLanguage.reset();
}

}  // namespace BrassOwl::Localisation
