#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;
struct _FcCharSet;

namespace tw {

// One font file (face) opened for shaping (HarfBuzz, in font units) and rasterising (FreeType).
class FontFace {
public:
    FontFace(int id, std::string file, int index, FT_FaceRec_* face, hb_font_t* font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Id() const { return id_; }
    const std::string& File() const { return file_; }
    FT_FaceRec_* FreeType() const { return face_; }
    hb_font_t* HarfBuzz() const { return font_; }
    // Design units per em; ascender and descender (negative) in those units.
    int UnitsPerEm() const { return upem_; }
    int Ascender() const { return ascender_; }
    int Descender() const { return descender_; }
    bool HasGlyph(char32_t codepoint) const;

private:
    int id_;
    std::string file_;
    int index_;
    FT_FaceRec_* face_;
    hb_font_t* font_;
    int upem_, ascender_, descender_;
};

// A family as text labels name it ("Noto Sans", "Noto Sans CJK JP", "Noto Sans:bold") with the faces
// to fall back on for characters it lacks: the Noto faces for Arabic, Thai, Hebrew, Devanagari and CJK
// first, then whatever fontconfig ranks next. Faces open on first use.
class FontChain {
public:
    FontChain() = default;
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // The face that draws `codepoint`: the first of the chain that has it, else the primary face.
    FontFace* FaceFor(char32_t codepoint);
    FontFace* Primary();
    // False when fontconfig found no font at all (the machine has none installed).
    bool Usable() { return Primary() != nullptr; }

    // A face fontconfig offers, opened on first use.
    struct Candidate {
        std::string file;
        int index = 0;
        _FcCharSet* coverage = nullptr;  // owned copy; null: ask the face
        FontFace* face = nullptr;        // once opened
        bool failed = false;
    };

private:
    friend class FontLibrary;
    FontFace* Open(Candidate& c);
    std::vector<Candidate> candidates_;
    std::unordered_map<char32_t, int> memo_;
};

// fontconfig and FreeType for the whole process. Main thread only.
class FontLibrary {
public:
    // The chain of a family (cached). Weight "bold" picks the bold faces.
    static FontChain& Chain(std::string_view family, bool bold);
    // The family labels use when none is set.
    static constexpr const char* DefaultFamily = "Noto Sans";
    // The family fontconfig gives for a pattern ("Noto Sans CJK JP:bold"); fontconfig answers every query
    // with some font, so a content check compares this with the family asked for. Empty: no font at all.
    static std::string MatchedFamily(std::string_view pattern);
    // Opens a face by file (tests, tools); owned by the library.
    static FontFace* OpenFile(const std::string& file, int index = 0);
    static void* FreeTypeLibrary();
};

}  // namespace tw
