/*
 * Asks fontconfig which files serve a family, opens them on demand with FreeType and HarfBuzz, and
 * picks a face for a character. One function-local static holds the libraries, the open faces and
 * the chains, so chains share faces through the file cache. Chain fills a candidate list once
 * without opening files; FaceFor and Primary walk it later and open what they need through
 * OpenFile. Pointers to faces and chains stay valid until that static is destroyed at exit.
 */
#include "platform/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <map>

#include "platform/os/Log.h"

namespace tw {

namespace {
struct Library {
    FT_Library freetype = nullptr;
    FcConfig* config = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces;
    // Keyed by path and face index, since a collection file holds several faces. A null value
    // records a file that failed to open, so it is not tried again.
    std::map<std::pair<std::string, int>, FontFace*> byFile;
    std::map<std::pair<std::string, bool>, std::unique_ptr<FontChain>> chains;
    Library() {
        FT_Init_FreeType(&freetype);
        config = FcInitLoadConfigAndFonts();
    }
    // FT_Done_FreeType would release faces still open, and the FontFace destructor would then act
    // on freed memory, so the faces must go before the library.
    ~Library() {
        chains.clear();
        faces.clear();
        if (freetype) FT_Done_FreeType(freetype);
        if (config) FcConfigDestroy(config);
    }
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Scripts whose characters the primary Latin face lacks, by the Noto family that has them.
const char* const kNotoFallbacks[] = {
    "Noto Sans Arabic",     "Noto Sans Thai",    "Noto Sans Hebrew",
    "Noto Sans Devanagari", "Noto Sans CJK JP",  "Noto Sans Armenian",
    "Noto Sans Georgian",   "Noto Sans Symbols", "Noto Sans Symbols2",
};

// Copies what it needs, as the caller still owns and destroys the pattern. A file and index
// already listed are skipped, so the earlier, higher-priority entry stays.
void AddMatch(std::vector<FontChain::Candidate>& out, FcPattern* pattern) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    const std::string path(reinterpret_cast<const char*>(file));
    for (const auto& c : out)
        if (c.file == path && c.index == index) return;
    FontChain::Candidate c;
    c.file = path;
    c.index = index;
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
        c.coverage = FcCharSetCopy(cs);
    out.push_back(std::move(c));
}

// The caller must destroy the result. Attributes may follow the family, as in Noto Sans:bold. The
// two substitutions apply the configuration's rules and fill in defaults, which fontconfig expects
// before matching or sorting.
FcPattern* Pattern(std::string_view family, bool bold) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (!p) p = FcPatternCreate();
    if (bold) FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(Lib().config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}
}  // namespace

FontFace::FontFace(int id, std::string file, int index, FT_FaceRec_* face, hb_font_t* font)
    : id_(id), file_(std::move(file)), index_(index), face_(face), font_(font) {
    upem_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    ascender_ = face->ascender;
    descender_ = face->descender;
    // Without vertical metrics the em is split 80 to 20: 1000 units give an ascender of 800 and a
    // descender of -200.
    if (ascender_ == 0 && descender_ == 0) {
        ascender_ = upem_ * 8 / 10;
        descender_ = -upem_ * 2 / 10;
    }
}

FontFace::~FontFace() {
    hb_font_destroy(font_);
    FT_Done_Face(face_);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint) != 0;
}

void* FontLibrary::FreeTypeLibrary() {
    return Lib().freetype;
}

FontFace* FontLibrary::OpenFile(const std::string& file, int index) {
    Library& lib = Lib();
    if (auto it = lib.byFile.find({file, index}); it != lib.byFile.end()) return it->second;
    FT_Face face = nullptr;
    if (!lib.freetype || FT_New_Face(lib.freetype, file.c_str(), index, &face) != 0) {
        lib.byFile[{file, index}] = nullptr;
        return nullptr;
    }
    // Shaping in design units; HarfBuzz reads the tables itself, so FreeType's size changes while
    // rasterising cannot disturb it.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    hb_font_t* font = hb_font_create(hbFace);
    hb_ot_font_set_funcs(font);
    // The font holds its own reference to the face, and the face to the file data, so dropping
    // these leaves the font to release both.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // The id is the position in a list that only grows until exit, so no two faces share one;
    // GlyphAtlas builds its keys on that.
    lib.faces.push_back(
        std::make_unique<FontFace>(static_cast<int>(lib.faces.size()), file, index, face, font));
    FontFace* f = lib.faces.back().get();
    lib.byFile[{file, index}] = f;
    return f;
}

std::string FontLibrary::MatchedFamily(std::string_view pattern) {
    Library& lib = Lib();
    if (!lib.config) return {};
    FcResult result;
    FcPattern* want = Pattern(pattern, false);
    std::string family;
    if (FcPattern* match = FcFontMatch(lib.config, want, &result)) {
        FcChar8* got = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch)
            family = reinterpret_cast<const char*>(got);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(want);
    return family;
}

// Order is priority: the best match for the family, the installed Noto fallbacks, then
// fontconfig's own ranking.
FontChain& FontLibrary::Chain(std::string_view family, bool bold) {
    Library& lib = Lib();
    const std::string name(family.empty() ? DefaultFamily : family);
    auto& slot = lib.chains[{name, bold}];
    if (slot) return *slot;
    // The slot is filled before anything can fail, so an empty chain is cached too and its error
    // is logged once.
    slot = std::make_unique<FontChain>();
    FontChain& chain = *slot;
    if (!lib.config) {
        Log::Error("<color=red>fontconfig is not available: text cannot be drawn</color>");
        return chain;
    }
    FcResult result;
    FcPattern* want = Pattern(name, bold);
    if (FcPattern* match = FcFontMatch(lib.config, want, &result)) {
        AddMatch(chain.candidates_, match);
        FcPatternDestroy(match);
    }
    for (const char* fallback : kNotoFallbacks) {
        FcPattern* p = Pattern(fallback, bold);
        if (FcPattern* match = FcFontMatch(lib.config, p, &result)) {
            FcChar8* got = nullptr;
            // Only the family asked for: fontconfig answers every query with something.
            if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(got)) == fallback)
                AddMatch(chain.candidates_, match);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(p);
    }
    // FcTrue trims fonts that add no characters to those ranked before them. The limit counts
    // candidates already present: one match and nine fallbacks leave room for 14 more.
    if (FcFontSet* set = FcFontSort(lib.config, want, FcTrue, nullptr, &result)) {
        for (int i = 0; i < set->nfont && chain.candidates_.size() < 24; ++i) {
            FcPattern* rendered = FcFontRenderPrepare(lib.config, want, set->fonts[i]);
            if (rendered) {
                AddMatch(chain.candidates_, rendered);
                FcPatternDestroy(rendered);
            }
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(want);
    if (chain.candidates_.empty()) Log::Error("<color=red>No font found for \"" + name + "\"</color>");
    return chain;
}

FontChain::~FontChain() {
    for (auto& c : candidates_)
        if (c.coverage) FcCharSetDestroy(c.coverage);
}

FontFace* FontChain::Open(Candidate& c) {
    if (!c.face && !c.failed) {
        c.face = FontLibrary::OpenFile(c.file, c.index);
        c.failed = c.face == nullptr;
    }
    return c.face;
}

FontFace* FontChain::Primary() {
    for (auto& c : candidates_)
        if (FontFace* f = Open(c)) return f;
    return nullptr;
}

// Remembers the answer as an index into candidates_, or -1 when no candidate has the character.
// The indexes hold because Chain completes the list before handing it out. Null comes back only
// when no candidate opens.
FontFace* FontChain::FaceFor(char32_t cp) {
    if (auto it = memo_.find(cp); it != memo_.end())
        return it->second >= 0 ? Open(candidates_[static_cast<size_t>(it->second)]) : Primary();
    int found = -1;
    for (size_t i = 0; i < candidates_.size() && found < 0; ++i) {
        Candidate& c = candidates_[i];
        if (c.failed) continue;
        // The character set answers without opening the file. A candidate that covers the
        // character but fails to open is passed over.
        const bool covers = c.coverage ? FcCharSetHasChar(c.coverage, cp) : (Open(c) && c.face->HasGlyph(cp));
        if (covers && Open(c)) found = static_cast<int>(i);
    }
    memo_.emplace(cp, found);
    return found >= 0 ? candidates_[static_cast<size_t>(found)].face : Primary();
}

}  // namespace tw
