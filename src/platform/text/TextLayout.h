#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/text/RichText.h"

struct hb_buffer_t;

namespace tw {

class FontChain;
class FontFace;
class LineBreaker;

// Where text sits in its box, as in game engines' labels.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    std::string family;  // a fontconfig family ("Noto Sans", "Noto Sans CJK JP"); empty: Noto Sans
    bool bold = false;
    float fontSize = 14.0f;  // box units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the box's width; otherwise lines run on
    bool richText = true;
    float lineSpacing = 1.0f;
    glm::vec4 color{1.0f};
    // Auto-size: the largest whole size from minSize to maxSize at which the text fits the box.
    bool autoSize = false;
    float minSize = 10.0f, maxSize = 40.0f;
    // Screen pixels per box unit where the text is drawn: picks the sharpness of the glyph bitmaps.
    float pixelsPerUnit = 1.0f;
};

struct LaidOutGlyph {
    glm::vec2 min, max;      // quad in the box: x from the left edge, y up from the bottom edge
    glm::vec2 uvMin, uvMax;  // in the glyph atlas
    glm::vec4 color;
    uint32_t cluster;  // index of the first character it draws
    float skew;        // how far right the top edge sits from the bottom edge (italic)
    bool markupColor;  // coloured by a <color> tag rather than the style's colour
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    float fontSize = 0.0f;   // the size used (auto-size picks it)
    glm::vec2 extent{0.0f};  // width of the longest line, height of all lines
    int lineCount = 0;
    bool fits = true;              // within the box (no line overflowed, not taller than the box)
    bool rightToLeft = false;      // the first paragraph reads right to left
    int missingGlyphs = 0;         // characters drawn as the .notdef box: no face of the chain has them
    uint64_t atlasGeneration = 0;  // the glyph atlas page the uv coordinates refer to
};

// Shapes and lays out text: markup, paragraphs, bidirectional reordering (FriBiDi), font fallback per
// character (fontconfig), shaping (HarfBuzz), line breaking by the Unicode rules (LineBreaker: Thai words,
// CJK characters, spaces), alignment and auto-size; glyph bitmaps come from the GlyphAtlas. Keeps its working
// buffers, so laying out again allocates only when a text grows past the largest seen. Main thread only.
class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    void Layout(std::string_view text, const TextStyle& style, const glm::vec2& box, TextLayoutResult& out);

private:
    struct Run {
        uint32_t start, end;  // characters [start, end) of the paragraph text
        int level;
        uint32_t script;
        FontFace* face;
        float size;
        bool italic;
    };
    void LayoutAtSize(const TextStyle& style, float size, const glm::vec2& box, TextLayoutResult& out);
    void Itemize(uint32_t start, uint32_t end, const TextStyle& style, float size);
    void Shape(const Run& run, uint32_t from, uint32_t to, uint32_t paraStart, uint32_t paraEnd);
    void MeasureParagraph(uint32_t start, uint32_t end);
    void EmitLine(uint32_t start, uint32_t end, uint32_t paraStart, uint32_t paraEnd, float baseline,
                  const TextStyle& style, const glm::vec2& box, TextLayoutResult& out, float& lineWidth);

    hb_buffer_t* buffer_;
    std::unique_ptr<LineBreaker> breaker_;
    std::vector<uint8_t> breakBefore_;
    std::u32string text_;
    std::vector<RichSpan> spans_;
    std::vector<uint32_t> bidiTypes_;
    std::vector<int8_t> levels_;
    std::vector<float> widths_;
    std::vector<uint8_t> clusterStart_;
    std::vector<Run> runs_;
    std::vector<Run> lineRuns_;
    std::vector<LaidOutGlyph> lineGlyphs_;
    bool paragraphRtl_ = false;
};

}  // namespace tw
