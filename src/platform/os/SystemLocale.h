#pragma once
#include <string>
#include <string_view>

namespace tw {

// The language the user runs the desktop in, read as desktop programs read it: the first entry of
// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (the first one set and not empty). "C" and "POSIX" name no
// language. Values look like "pt_BR.UTF-8", "zh_TW", "sr@latin", "zh-Hant-TW".
struct SystemLocale {
    std::string Language;   // ISO 639 code in lower case ("pt", "zh"); empty when none is reported
    std::string Territory;  // ISO 3166 code in upper case ("BR", "TW"); may be empty
    std::string Script;     // ISO 15924 title case ("Hant"), or the modifier after '@'; may be empty

    // The locale of this process's environment.
    static SystemLocale Current();
    // One locale name as found in those variables.
    static SystemLocale Parse(std::string_view name);
    // The same choice among the variables' values, given (tests).
    static SystemLocale Choose(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang);
};

}  // namespace tw
