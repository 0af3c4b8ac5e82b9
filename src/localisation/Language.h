#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/reflect/FieldCodec.h"

namespace BrassOwl::Localisation {

// The game's languages. The values are stored (preference "K_LNG", the string table) and never change.
enum class Language : int32_t {
    EnglishUK = 0,
    English = 1,
    French = 2,
    Spanish = 3,
    Italian = 4,
    German = 5,
    Dutch = 6,
    Polish = 7,
    Norwegian = 8,
    BrazilianPortuguese = 9,
    Turkish = 10,
    Russian = 11,
    Arabic = 12,
    ChineseSimplified = 13,
    ChineseTraditional = 14,
    Korean = 15,
    Japanese = 16,
    Thai = 17,
    Indonesian = 18,
    Ukrainian = 19,
    Vietnamese = 20,
};

inline constexpr int LanguageCount = 21;

// The enumerator's name ("French"), as log lines and content files write it; "Unknown" out of range.
std::string_view LanguageName(Language language);
std::optional<Language> LanguageFromName(std::string_view name);
bool IsValidLanguage(int value);

// The language the game starts in on a device reporting this locale (ISO 639 language, ISO 3166
// territory, ISO 15924 script): Portuguese of any country is BrazilianPortuguese, Chinese is Simplified
// unless written in Traditional characters (Hant, or Taiwan, Hong Kong, Macao), Norwegian Bokmål and
// Nynorsk are Norwegian; anything the game does not speak is English (never EnglishUK).
Language LanguageOfLocale(std::string_view language, std::string_view territory, std::string_view script);

// Scene and content files name languages by enumerator.
std::span<const tw::EnumName<Language>> EnumNamesOf(Language);

}  // namespace BrassOwl::Localisation
