/*
 * Rasterises glyphs with FreeType on first request and packs them into one texture, row by row on
 * shelves. Get looks up face, size step and glyph, and on a miss renders the glyph, has Place find
 * a spot and copies the pixels in. When Place finds no room, Clear empties the page and Get tries
 * once more. The reference Get returns is valid until the next Clear.
 */
#include "platform/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/os/Log.h"
#include "platform/text/FontLibrary.h"

namespace tw {

namespace {
constexpr int kPage = 2048;
constexpr int kPadding = 1;
constexpr float kStep = 1.08f;
constexpr float kMinPixels = 4.0f, kMaxPixels = 256.0f;

int StepIndex(float pixelSize) {
    const float p = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    return static_cast<int>(std::lround(std::log(p) / std::log(kStep)));
}
}  // namespace

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : page_(std::make_unique<Texture>(kPage, kPage, Texture::Format::R8)) {
    page_->Name = "glyph atlas";
    glyphs_.reserve(1024);
}

float GlyphAtlas::StepSize(float pixelSize) {
    return std::pow(kStep, static_cast<float>(StepIndex(pixelSize)));
}

// The pixels must be zeroed because new glyphs do not write the gaps around them, where old
// coverage would show.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::memset(page_->Pixels(), 0, static_cast<size_t>(kPage) * kPage);
    page_->MarkAllDirty();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
}

// Keeps an empty pixel between neighbours, so filtering does not mix them. A first glyph of 10 by
// 12 lands at (1, 1), the next at x = 12, and the following shelf places its glyphs at y = 14.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kPage || h + kPadding > kPage) return false;
    if (shelfX_ + w + kPadding > kPage) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kPage) return false;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(FontFace& face, uint32_t glyph, float pixelSize) {
    const int step = StepIndex(pixelSize);
    // The clamped sizes give steps 18 to 72, so eight bits hold the step without overlapping the
    // face id.
    const uint64_t key =
        (static_cast<uint64_t>(face.Id()) << 40) | (static_cast<uint64_t>(step & 0xFF) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    g.pixelSize = std::pow(kStep, static_cast<float>(step));
    FT_Face ft = face.FreeType();
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(std::max(1.0f, std::round(g.pixelSize))));
    // Stores the whole size FreeType was given, not the exact step, because TextLayout divides by
    // it to scale the bitmap.
    g.pixelSize = std::max(1.0f, std::round(g.pixelSize));
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& b = ft->glyph->bitmap;
        const int w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
        if (w > 0 && h > 0) {
            int x = 0, y = 0;
            if (!Place(w, h, x, y)) {
                Log::Warning("Glyph atlas full: clearing it");
                Clear();
                if (!Place(w, h, x, y)) return glyphs_[key] = g;  // larger than a page: drawn as nothing
            }
            uint8_t* dst = page_->Pixels();
            for (int row = 0; row < h; ++row)
                std::memcpy(dst + static_cast<size_t>(y + row) * kPage + static_cast<size_t>(x),
                            b.buffer + static_cast<ptrdiff_t>(row) * b.pitch, static_cast<size_t>(w));
            page_->MarkDirty(x, y, w, h);
            g.uvMin = {static_cast<float>(x) / kPage, static_cast<float>(y) / kPage};
            g.uvMax = {static_cast<float>(x + w) / kPage, static_cast<float>(y + h) / kPage};
            // bitmap_top is the height of the top row above the baseline; less the rows, it gives
            // the bottom edge: 14 - 18 puts it 4 pixels below.
            g.offset = {static_cast<float>(ft->glyph->bitmap_left),
                        static_cast<float>(ft->glyph->bitmap_top - h)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    return glyphs_[key] = g;
}

}  // namespace tw
