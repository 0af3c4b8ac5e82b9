/*
 * Turns the locale variables of the environment into a language, territory and script. Current
 * hands their values to Choose, which picks the variable that counts and passes its names to
 * Parse. Parse signals a name without a usable language by an empty Language, and Choose relies on
 * that to go on to the next list entry.
 */
#include "platform/os/SystemLocale.h"

#include <cctype>
#include <cstdlib>

namespace tw {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
bool AllAlpha(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}
}  // namespace

SystemLocale SystemLocale::Parse(std::string_view name) {
    SystemLocale out;
    // Drop the codeset (".UTF-8") and keep a modifier ("@latin") as the script.
    std::string_view modifier;
    // The modifier is cut first because it follows the codeset: "sr_RS.UTF-8@latin" yields
    // "latin", then "sr_RS".
    if (const size_t at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty() || name == "C" || name == "POSIX") return out;
    // Parts separated by '_' or '-': language, then a four-letter script and/or a territory.
    size_t part = 0;
    // Parts after the language are told apart by length: in "zh-Hant-TW", "Hant" becomes the
    // script and "TW" the territory. Digits pass as a territory, so "es-419" keeps "419".
    while (!name.empty()) {
        const size_t cut = name.find_first_of("_-");
        const std::string_view piece = name.substr(0, cut);
        if (part == 0) {
            // A bad language part voids the whole name, so no result has a territory without a
            // language.
            if (!AllAlpha(piece) || piece.size() < 2 || piece.size() > 3) return {};
            out.Language = Lower(piece);
        } else if (piece.size() == 4 && AllAlpha(piece)) {
            out.Script = Upper(piece.substr(0, 1)) + Lower(piece.substr(1));
        } else if (out.Territory.empty() && (piece.size() == 2 || piece.size() == 3)) {
            out.Territory = Upper(piece);
        }
        ++part;
        if (cut == std::string_view::npos) break;
        name = name.substr(cut + 1);
    }
    // A script part in the name wins over the modifier, which stays in lower case.
    if (out.Script.empty() && !modifier.empty()) out.Script = Lower(modifier);
    return out;
}

SystemLocale SystemLocale::Choose(const char* language, const char* lcAll, const char* lcMessages,
                                  const char* lang) {
    // LANGUAGE is a priority list ("pt_BR:pt:en"), honoured by gettext only when a locale is set at all.
    const char* locale = nullptr;
    // An empty value counts as unset and lets the next variable decide.
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            locale = v;
            break;
        }
    if (language && *language && locale && std::string_view(locale) != "C" &&
        std::string_view(locale) != "POSIX") {
        std::string_view list(language);
        while (!list.empty()) {
            const size_t colon = list.find(':');
            SystemLocale first = Parse(list.substr(0, colon));
            // Entries naming no language are skipped: "C:pt" gives "pt". If none is usable, the
            // plain locale below decides.
            if (!first.Language.empty()) return first;
            if (colon == std::string_view::npos) break;
            list = list.substr(colon + 1);
        }
    }
    return locale ? Parse(locale) : SystemLocale{};
}

SystemLocale SystemLocale::Current() {
    return Choose(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                  std::getenv("LANG"));
}

}  // namespace tw
