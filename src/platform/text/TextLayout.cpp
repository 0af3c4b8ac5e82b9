/*
 * Turns marked-up text into positioned glyph quads inside a box. Layout parses the text once into
 * per-character arrays, then runs LayoutAtSize once or, for automatic sizing, repeatedly. For each
 * paragraph that pass resolves direction levels, splits runs, measures clusters, breaks lines and
 * emits quads; the stages hand their results on in member arrays, so their order is fixed. Runs
 * and widths are kept in reading order, and EmitLine alone switches to visual order. The scratch
 * arrays and the shaping buffer are shared, so one object does one layout at a time.
 */
#include "platform/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/LineBreaker.h"

namespace tw {

namespace {
// Characters dropped around a line wrap. The newline is absent because paragraphs are split at it
// before these tests run.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || c == 0x200B;
}

bool SameFace(FontFace* a, FontFace* b) {
    return a == b;
}
}  // namespace

TextLayout::TextLayout() : buffer_(hb_buffer_create()), breaker_(std::make_unique<LineBreaker>()) {}
TextLayout::~TextLayout() {
    hb_buffer_destroy(buffer_);
}

void TextLayout::Layout(std::string_view text, const TextStyle& style, const glm::vec2& box,
                        TextLayoutResult& out) {
    const RichSpan base{style.color, false, 0.0f, style.bold, false};
    RichText::Parse(text, style.richText, base, text_, spans_);
    const size_t n = text_.size();
    bidiTypes_.resize(n);
    levels_.resize(n);
    widths_.resize(n);
    clusterStart_.resize(n);
    if (!style.autoSize) {
        LayoutAtSize(style, style.fontSize, box, out);
        return;
    }
    // The largest whole size that fits, by bisection (sizes that fit form a prefix).
    int lo = static_cast<int>(std::floor(std::max(1.0f, style.minSize)));
    // Limits of 10 and 40 try 25 first, then 33 if that fits or 17 if not. hi is never below lo,
    // so at least one size is tried.
    int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), style.maxSize)));
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        LayoutAtSize(style, static_cast<float>(mid), box, out);
        if (out.fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The last size tried may be one that did not fit, so the best is laid out again. If none
    // fitted, that is the minimum and out.fits stays false.
    LayoutAtSize(style, static_cast<float>(best), box, out);
}

// Splits a paragraph into runs that can be shaped in one call; levels_ must already be set for it.
// Colour does not split a run, so a colour change inside a word leaves joining and ligatures
// intact, and EmitLine looks the colour up per cluster.
void TextLayout::Itemize(uint32_t start, uint32_t end, const TextStyle& style, float size) {
    runs_.clear();
    FontChain& regular = FontLibrary::Chain(style.family, false);
    FontChain& bold = FontLibrary::Chain(style.family, true);
    FontFace* prevFace = nullptr;
    hb_script_t prevScript = HB_SCRIPT_COMMON;
    for (uint32_t i = start; i < end; ++i) {
        const char32_t c = text_[i];
        const RichSpan& s = spans_[i];
        hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        // Spaces, digits and punctuation belong to the run they are in.
        const bool neutral =
            script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
        if (neutral) script = prevScript;
        FontChain& chain = s.bold ? bold : regular;
        FontFace* face = chain.FaceFor(c);
        // Staying with the previous face avoids a new run at each space or comma between words
        // drawn by a fallback face.
        if (neutral && prevFace && (IsSpace(c) || prevFace->HasGlyph(c))) face = prevFace;
        // A size from markup scales with the label: 30 in a label of 20 laid out at 10 becomes 15.
        const float runSize = s.size > 0.0f ? s.size * size / std::max(style.fontSize, 1e-3f) : size;
        if (!runs_.empty()) {
            Run& r = runs_.back();
            if (r.level == levels_[i] && r.script == static_cast<uint32_t>(script) &&
                SameFace(r.face, face) && r.size == runSize && r.italic == s.italic) {
                r.end = i + 1;
                prevFace = face;
                continue;
            }
        }
        runs_.push_back({i, i + 1, levels_[i], static_cast<uint32_t>(script), face, runSize, s.italic});
        prevFace = face;
        prevScript = script;
    }
    // Leading neutrals took the script of nothing: give them their run's successor's.
    for (size_t k = runs_.size(); k-- > 1;)
        if (runs_[k - 1].script == HB_SCRIPT_COMMON) runs_[k - 1].script = runs_[k].script;
}

// Replaces the contents of buffer_, so callers must read the glyphs before the next call. Cluster
// values count from paraStart: in a paragraph starting at 10, character 13 has cluster 3, and
// callers add the start back.
void TextLayout::Shape(const Run& run, uint32_t from, uint32_t to, uint32_t paraStart, uint32_t paraEnd) {
    hb_buffer_clear_contents(buffer_);
    // The whole paragraph is context, so joining (Arabic) and marks shape as in the full text.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text_.data() + paraStart),
                        static_cast<int>(paraEnd - paraStart), from - paraStart, static_cast<int>(to - from));
    hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, static_cast<hb_script_t>(run.script));
    hb_buffer_guess_segment_properties(buffer_);
    if (run.face) hb_shape(run.face->HarfBuzz(), buffer_, nullptr, 0);
}

// Charges a cluster's whole advance to its first character: for a ligature of f and i the width
// sits on f, and i stays at zero and is no cluster start, so no line breaks before it.
// Right-to-left glyphs arrive in visual order, but the cluster index returns their widths to
// reading order.
void TextLayout::MeasureParagraph(uint32_t start, uint32_t end) {
    for (uint32_t i = start; i < end; ++i) {
        widths_[i] = 0.0f;
        clusterStart_[i] = 0;
    }
    for (const Run& r : runs_) {
        Shape(r, r.start, r.end, start, end);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        // An advance of 600 in an em of 1000 at size 20 becomes 12. A run without a face counts as
        // zero width.
        const float scale = r.face ? r.size / static_cast<float>(r.face->UnitsPerEm()) : 0.0f;
        for (unsigned g = 0; g < count; ++g) {
            const uint32_t c = start + info[g].cluster;
            if (c < end) {
                widths_[c] += static_cast<float>(pos[g].x_advance) * scale;
                clusterStart_[c] = 1;
            }
        }
    }
}

// Appends the quads for start up to end and reports the line's width. Runs are shaped again
// because a line break may cut one, which can change its glyphs and advances. An empty range adds
// nothing and gives width 0.
void TextLayout::EmitLine(uint32_t start, uint32_t end, uint32_t paraStart, uint32_t paraEnd, float baseline,
                          const TextStyle& style, const glm::vec2& box, TextLayoutResult& out,
                          float& lineWidth) {
    // The runs of this line, cut to it, in visual order (rule L2: reverse from the highest level down).
    lineRuns_.clear();
    int maxLevel = 0, minOdd = 127;
    for (const Run& r : runs_) {
        const uint32_t a = std::max(r.start, start), b = std::min(r.end, end);
        if (a >= b) continue;
        Run cut = r;
        cut.start = a;
        cut.end = b;
        lineRuns_.push_back(cut);
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // Runs A, B, C, D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 reverses B, C, D,
    // giving A, D, C, B. Without an odd level minOdd stays 127 and nothing moves.
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
        for (size_t i = 0; i < lineRuns_.size();) {
            if (lineRuns_[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < lineRuns_.size() && lineRuns_[j].level >= level)
                ++j;
            std::reverse(lineRuns_.begin() + static_cast<long>(i), lineRuns_.begin() + static_cast<long>(j));
            i = j;
        }
    }
    lineGlyphs_.clear();
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    float pen = 0.0f;
    for (const Run& r : lineRuns_) {
        if (!r.face) {
            out.missingGlyphs += static_cast<int>(r.end - r.start);
            continue;
        }
        Shape(r, r.start, r.end, paraStart, paraEnd);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        const float scale = r.size / static_cast<float>(r.face->UnitsPerEm());
        const float pixels = r.size * style.pixelsPerUnit;
        for (unsigned g = 0; g < count; ++g) {
            const uint32_t c = paraStart + info[g].cluster;
            if (info[g].codepoint == 0) ++out.missingGlyphs;  // the face's .notdef box
            // The reference must be used up before the next Get, which may clear the atlas.
            const GlyphAtlas::Glyph& bmp = atlas.Get(*r.face, info[g].codepoint, pixels);
            if (bmp.size.x > 0.0f) {
                // Converts bitmap pixels to layout units: size 20 at 2 pixels per unit gets a
                // 40-pixel bitmap, so k is 0.5.
                const float k = r.size / bmp.pixelSize;
                LaidOutGlyph lg;
                lg.min = glm::vec2(pen + static_cast<float>(pos[g].x_offset) * scale,
                                   baseline + static_cast<float>(pos[g].y_offset) * scale) +
                         bmp.offset * k;
                lg.max = lg.min + bmp.size * k;
                lg.uvMin = bmp.uvMin;
                lg.uvMax = bmp.uvMax;
                const RichSpan& span = spans_[std::min<size_t>(c, spans_.size() - 1)];
                lg.color = span.color;
                lg.markupColor = span.colored;
                lg.cluster = c;
                // The italic tag slants the quad: its top edge leans right by a fifth of its height.
                lg.skew = r.italic ? 0.2f * (lg.max.y - lg.min.y) : 0.0f;
                lineGlyphs_.push_back(lg);
            }
            // Outside the bitmap test, so a space, which has no bitmap, still moves the pen.
            pen += static_cast<float>(pos[g].x_advance) * scale;
        }
    }
    lineWidth = pen;
    // Alignment needs the finished width, so quads are gathered first and shifted here. In a box
    // 100 wide, a line of 60 moves by 20 when centred and by 40 when right-aligned; a line wider
    // than the box gets a negative shift.
    float shift = 0.0f;
    switch (style.alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            shift = (box.x - pen) * 0.5f;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            shift = box.x - pen;
            break;
        default:
            break;
    }
    for (LaidOutGlyph& g : lineGlyphs_) {
        g.min.x += shift;
        g.max.x += shift;
        out.glyphs.push_back(g);
    }
}

void TextLayout::LayoutAtSize(const TextStyle& style, float size, const glm::vec2& box,
                              TextLayoutResult& out) {
    out.glyphs.clear();
    out.fontSize = size;
    out.extent = {0.0f, 0.0f};
    out.lineCount = 0;
    out.fits = true;
    out.rightToLeft = false;
    out.missingGlyphs = 0;
    // Taken before any glyph is fetched: if the atlas is cleared midway, its generation moves past
    // this value, which shows that the texture coordinates are stale.
    out.atlasGeneration = GlyphAtlas::Instance().Generation();
    // Line metrics come from the primary face alone, so a fallback character does not change the
    // line height.
    FontFace* primary = FontLibrary::Chain(style.family, style.bold).Primary();
    if (!primary) {
        out.fits = text_.empty();
        return;
    }
    const float ascent =
        static_cast<float>(primary->Ascender()) / static_cast<float>(primary->UnitsPerEm()) * size;
    const float descent =
        -static_cast<float>(primary->Descender()) / static_cast<float>(primary->UnitsPerEm()) * size;
    // Ascender 800, descender -200 and an em of 1000 at size 20 give 16 and 4, so with spacing 1
    // the baselines lie at -16, -36 and so on.
    const float lineHeight = (ascent + descent) * style.lineSpacing;
    // Lines are laid out from y = 0 downwards, then the block is placed in the box.
    const size_t firstGlyph = out.glyphs.size();
    float baseline = -ascent;
    float widest = 0.0f;
    const auto n = static_cast<uint32_t>(text_.size());
    bool firstParagraph = true;
    // The test is <= so that empty text, or the end after a final newline, still yields an empty
    // line.
    for (uint32_t ps = 0; ps <= n;) {
        uint32_t pe = ps;
        while (pe < n && text_[pe] != '\n')
            ++pe;
        if (pe > ps) {
            fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text_.data() + ps),
                                   static_cast<FriBidiStrIndex>(pe - ps),
                                   reinterpret_cast<FriBidiCharType*>(bidiTypes_.data() + ps));
            // Neutral, so the direction comes from the paragraph's own text and is written back to
            // dir. If the call fails, level 0 makes everything left to right.
            FriBidiParType dir = FRIBIDI_PAR_ON;
            if (!fribidi_get_par_embedding_levels_ex(
                    reinterpret_cast<const FriBidiCharType*>(bidiTypes_.data() + ps), nullptr,
                    static_cast<FriBidiStrIndex>(pe - ps), &dir,
                    reinterpret_cast<FriBidiLevel*>(levels_.data() + ps)))
                std::fill(levels_.begin() + ps, levels_.begin() + pe, int8_t{0});
            if (firstParagraph) out.rightToLeft = dir == FRIBIDI_PAR_RTL;
        }
        firstParagraph = false;
        Itemize(ps, pe, style, size);
        MeasureParagraph(ps, pe);
        // These results count from the paragraph start, unlike the other arrays, which count from
        // the start of the text; hence the - ps below.
        breaker_->Opportunities(std::u32string_view(text_).substr(ps, pe - ps), breakBefore_);
        // Greedy line breaking over clusters in reading order.
        uint32_t lineStart = ps;
        float width = 0.0f;
        uint32_t lastBreak = ps;
        // With characters 10 wide and a box of 50, aaa bbb overflows at the second b (50 + 10).
        // The last opportunity is 4, so the line is aaa without its space, and the next starts at
        // the first b with width 10.
        for (uint32_t i = ps; i <= pe; ++i) {
            const bool atEnd = i == pe;
            // Spaces never trigger a wrap, so they may hang past the edge, and a cut falls only
            // where a cluster starts.
            if (!atEnd && style.wrap && i > lineStart && clusterStart_[i] && !IsSpace(text_[i]) &&
                width + widths_[i] > box.x + 1e-3f) {
                const bool forced = lastBreak <= lineStart;
                const uint32_t end = forced ? i : lastBreak;
                if (forced) out.fits = false;  // a word longer than the line: cut where it overflows
                uint32_t visibleEnd = end;
                while (visibleEnd > lineStart && IsSpace(text_[visibleEnd - 1]))
                    --visibleEnd;
                float lw = 0.0f;
                EmitLine(lineStart, visibleEnd, ps, pe, baseline, style, box, out, lw);
                widest = std::max(widest, lw);
                baseline -= lineHeight;
                ++out.lineCount;
                lineStart = end;
                while (lineStart < pe && IsSpace(text_[lineStart]))
                    ++lineStart;
                width = 0.0f;
                // The characters between the break and i now belong to the new line, so their
                // widths are counted again.
                for (uint32_t k = lineStart; k < i; ++k)
                    width += widths_[k];
                lastBreak = lineStart;
            }
            if (atEnd) break;
            width += widths_[i];
            if (i + 1 < pe && clusterStart_[i + 1] && breakBefore_[i + 1 - ps]) lastBreak = i + 1;
        }
        // What remains after the last wrap, or the whole paragraph if none happened, forms its
        // final line.
        uint32_t visibleEnd = pe;
        while (visibleEnd > lineStart && IsSpace(text_[visibleEnd - 1]))
            --visibleEnd;
        float lw = 0.0f;
        EmitLine(lineStart, visibleEnd, ps, pe, baseline, style, box, out, lw);
        widest = std::max(widest, lw);
        baseline -= lineHeight;
        ++out.lineCount;
        ps = pe + 1;
        if (pe == n) break;
    }
    const float height = static_cast<float>(out.lineCount) * lineHeight;
    out.extent = {widest, height};
    if (widest > box.x + 1e-3f || height > box.y + 1e-3f) out.fits = false;
    // Place the block: glyphs are at y from 0 (top) downwards; the box runs from 0 (bottom) to box.y.
    float top = box.y;
    // For a box 100 high and a block of 40, top is 100 for upper, 70 for middle and 40 for lower
    // alignment.
    switch (style.alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            top = box.y - (box.y - height) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            top = height;
            break;
        default:
            break;
    }
    // Only y moves here, since EmitLine has already placed x.
    for (size_t i = firstGlyph; i < out.glyphs.size(); ++i) {
        out.glyphs[i].min.y += top;
        out.glyphs[i].max.y += top;
    }
}

}  // namespace tw
