#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace tw {

class FontFace;

// Rasterised glyphs for every text label, in one single-channel texture (coverage). A glyph is
// rasterised once per face and size step: sizes are rounded to steps of about 8 %, and labels scale the
// step's bitmap by at most that much, so a label that grows and shrinks (a pulse) reuses a few bitmaps
// instead of rasterising every frame. When the page is full it is cleared and refilled (Generation()
// changes; labels lay themselves out again).
class GlyphAtlas {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the texture, v from the top
        // Bitmap box relative to the pen at the baseline, in pixels of the step's size, y up.
        glm::vec2 offset{0.0f}, size{0.0f};
        float pixelSize = 1.0f;  // the step's size the bitmap was made at
    };

    static GlyphAtlas& Instance();

    // The bitmap of `glyph` of `face` for text drawn `pixelSize` pixels per em. Rasterises on first use.
    const Glyph& Get(FontFace& face, uint32_t glyph, float pixelSize);
    // The size step used for `pixelSize` (tests).
    static float StepSize(float pixelSize);

    Texture& Page() { return *page_; }
    uint64_t Generation() const { return generation_; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    GlyphAtlas();
    void Clear();
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Texture> page_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace tw
