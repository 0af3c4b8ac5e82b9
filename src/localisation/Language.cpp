/*
 * Maps languages to and from their names and picks a language for a device locale. LanguageName
 * reads kNames by index, while LanguageFromName searches it by name. LanguageOfLocale settles
 * Chinese by script and territory first, then searches kCodes by language code alone.
 */
#include "localisation/Language.h"

#include <array>

namespace BrassOwl::Localisation {

namespace {
using tw::EnumName;
// The rows must stay in the order of the enum's values, since LanguageName uses the value as the
// index: French is 2 and sits in row 2. A forgotten row would leave an empty name at the end of
// the array.
constexpr std::array<EnumName<Language>, LanguageCount> kNames = {{
    {Language::EnglishUK, "EnglishUK"},
    {Language::English, "English"},
    {Language::French, "French"},
    {Language::Spanish, "Spanish"},
    {Language::Italian, "Italian"},
    {Language::German, "German"},
    {Language::Dutch, "Dutch"},
    {Language::Polish, "Polish"},
    {Language::Norwegian, "Norwegian"},
    {Language::BrazilianPortuguese, "BrazilianPortuguese"},
    {Language::Turkish, "Turkish"},
    {Language::Russian, "Russian"},
    {Language::Arabic, "Arabic"},
    {Language::ChineseSimplified, "ChineseSimplified"},
    {Language::ChineseTraditional, "ChineseTraditional"},
    {Language::Korean, "Korean"},
    {Language::Japanese, "Japanese"},
    {Language::Thai, "Thai"},
    {Language::Indonesian, "Indonesian"},
    {Language::Ukrainian, "Ukrainian"},
    {Language::Vietnamese, "Vietnamese"},
}};

struct CodeToLanguage {
    std::string_view code;
    Language language;
};
// ISO 639-1 codes (and the older or three-letter ones locales still use) of the languages spoken.
constexpr CodeToLanguage kCodes[] = {
    {"ar", Language::Arabic},     {"nl", Language::Dutch},
    {"fr", Language::French},     {"de", Language::German},
    {"id", Language::Indonesian}, {"in", Language::Indonesian},
    {"it", Language::Italian},    {"ja", Language::Japanese},
    {"ko", Language::Korean},     {"no", Language::Norwegian},
    {"nb", Language::Norwegian},  {"nn", Language::Norwegian},
    {"pl", Language::Polish},     {"pt", Language::BrazilianPortuguese},
    {"ru", Language::Russian},    {"es", Language::Spanish},
    {"th", Language::Thai},       {"tr", Language::Turkish},
    {"uk", Language::Ukrainian},  {"vi", Language::Vietnamese},
};
}  // namespace

std::string_view LanguageName(Language language) {
    const int v = static_cast<int>(language);
    return IsValidLanguage(v) ? kNames[static_cast<size_t>(v)].name : std::string_view("Unknown");
}

std::optional<Language> LanguageFromName(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.value;
    return std::nullopt;
}

bool IsValidLanguage(int value) {
    return value >= 0 && value < LanguageCount;
}

Language LanguageOfLocale(std::string_view language, std::string_view territory, std::string_view script) {
    if (language == "zh" || language == "zho" || language == "chi") {
        // The script decides before the territory does: zh with Hans in TW is Simplified, zh with
        // no script in HK is Traditional, and zh with neither is Simplified.
        const bool traditional =
            script == "Hant" ||
            (script != "Hans" && (territory == "TW" || territory == "HK" || territory == "MO"));
        return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
    }
    // The comparison is exact, so a code in upper case or with a territory attached, such as
    // fr_FR, finds no row and gives English.
    for (const auto& c : kCodes)
        if (c.code == language) return c.language;
    return Language::English;
}

std::span<const tw::EnumName<Language>> EnumNamesOf(Language) {
    return kNames;
}

}  // namespace BrassOwl::Localisation
