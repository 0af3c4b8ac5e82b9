#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/Language.h"

namespace BrassOwl::Localisation {

struct LocalisedLine {
    // Qualified: the field has the name of its type.
    ::BrassOwl::Localisation::Language Language = ::BrassOwl::Localisation::Language::English;
    std::string Text;
    LocalisedLine() = default;
    LocalisedLine(::BrassOwl::Localisation::Language language, std::string text)
        : Language(language), Text(std::move(text)) {}
};

struct LocalisedField {
    std::string Key;
    std::vector<LocalisedLine> Localisations;
};

// The string table (content/localisation/LocalisedStrings.json):
//   {"OverrideLanguage": false, "OverriddenLanguage": "English", "CustomSymbols": "…",
//    "Fields": [{"Key": "UI_Reset", "Localisations": [["English", "Reset"], ["French", "Réinitialiser"]]}]}
// Lines are [language, text] pairs; the first line of a language wins, so the order is kept as written.
class LocalisedStrings {
public:
    static constexpr const char* AssetKind = "LocalisedStrings";

    bool OverrideLanguage = false;
    Language OverriddenLanguage = Language::English;
    std::string CustomSymbols;  // kept with the table for the font tools; unused at run time

    void SetFields(std::vector<LocalisedField> fields) { _fields = std::move(fields); }
    const std::vector<LocalisedField>& Fields() const { return _fields; }
    std::vector<std::string> GetKeys() const;
    // The first line in `language` of the first field named `key` (exact, case-sensitive) that has one.
    bool GetLocalised(std::string_view key, Language language, std::string& localised) const;

    // From text; `fileName` names it in the one error line of a bad file.
    static std::shared_ptr<const LocalisedStrings> Parse(std::string_view fileName, std::string text,
                                                         std::string& error);

private:
    std::vector<LocalisedField> _fields;
};

}  // namespace BrassOwl::Localisation
