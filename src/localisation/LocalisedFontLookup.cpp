/*
 * Turns the text of a JSON font list into one record per language, each holding five font names,
 * and registers that parser with the asset system during static initialisation. Parse works on a
 * fresh object and hands it out only after the whole array has passed, so the first bad entry ends
 * the load through reader.Fail with the JSON path of the fault instead of yielding a partly filled
 * lookup.
 */
#include "localisation/LocalisedFontLookup.h"

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonAssetReader.h"

namespace BrassOwl::Localisation {

std::shared_ptr<const LocalisedFontLookup> LocalisedFontLookup::Parse(std::string_view fileName,
                                                                      std::string text, std::string& error) {
    tw::JsonAssetReader reader(std::move(text), fileName, error);
    const nlohmann::json* collection = reader.RootArray(
        "FontCollection",
        "expected {\"FontCollection\": [{\"Language\": \"English\", \"FontHeader1_Bold\": ...}]}");
    if (!collection) return nullptr;
    auto lookup = std::make_shared<LocalisedFontLookup>();
    const auto& list = *collection;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = tw::PointerChild("/FontCollection", i);
        const auto& e = list[i];
        if (!e.is_object()) return reader.Fail(at, "expected an object");
        // A missing Language, one that is not a string and a name LanguageFromName does not know
        // all become nullopt, so the single check below covers them.
        const auto language = e.contains("Language") && e["Language"].is_string()
                                  ? LanguageFromName(e["Language"].get<std::string>())
                                  : std::nullopt;
        if (!language)
            return reader.Fail(tw::PointerChild(at, "Language"),
                               "expected a language name such as \"French\"");
        // Languages are compared after parsing, so duplicates are caught by value and not by
        // spelling.
        for (const auto& earlier : lookup->_fontCollection)
            if (earlier._language == *language)
                return reader.Fail(tw::PointerChild(at, "Language"),
                                   "a second entry for " + std::string(LanguageName(*language)));
        LanguageFontCollection entry;
        entry._language = *language;
        FontCollection& c = entry._collection;
        // The pointers lead into this pass's entry, so they must be used before entry is moved
        // into the list. A row here makes a font both required and read.
        const std::pair<const char*, std::string*> fonts[] = {{"FontHeader1_Bold", &c._fontHeader1Bold},
                                                              {"FontHeader1_Reg", &c._fontHeader1Reg},
                                                              {"FontHeader2_Bold", &c._fontHeader2Bold},
                                                              {"FontHeader2_Reg", &c._fontHeader2Reg},
                                                              {"FontHeader3_Reg", &c._fontHeader3Reg}};
        for (const auto& [name, field] : fonts) {
            // The order matters: get_ref throws on a value that is not a string, so the type is
            // tested first.
            if (!e.contains(name) || !e[name].is_string() || e[name].get_ref<const std::string&>().empty())
                return reader.Fail(tw::PointerChild(at, name), "expected a font such as \"Noto Sans:bold\"");
            *field = e[name].get<std::string>();
        }
        lookup->_fontCollection.push_back(std::move(entry));
    }
    return lookup;
}

namespace {
const bool g_registered = tw::AssetKinds::RegisterParsed<LocalisedFontLookup>();
}

}  // namespace BrassOwl::Localisation
