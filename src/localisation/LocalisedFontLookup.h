#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "localisation/FontCollection.h"
#include "localisation/Language.h"

namespace BrassOwl::Localisation {

struct LanguageFontCollection {
    Language _language = Language::English;
    FontCollection _collection;
};

// The fonts of each language (content/localisation/LocalisedFonts.json):
//   {"FontCollection": [{"Language": "Japanese", "FontHeader1_Bold": "Noto Sans CJK JP:bold",
//     "FontHeader1_Reg": "Noto Sans CJK JP", "FontHeader2_Bold": ..., "FontHeader2_Reg": ...,
//     "FontHeader3_Reg": ...}, ...]}
// Every font of an entry must be given; a language may appear once.
class LocalisedFontLookup {
public:
    static constexpr const char* AssetKind = "LocalisedFontLookup";

    std::vector<LanguageFontCollection> _fontCollection;

    static std::shared_ptr<const LocalisedFontLookup> Parse(std::string_view fileName, std::string text,
                                                            std::string& error);
};

}  // namespace BrassOwl::Localisation
