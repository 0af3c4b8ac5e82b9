/*
 * Lays out a label's text and emits one quad per visible glyph. Populate works out how many pixels
 * a canvas unit covers at the label's own scale and asks Layout for glyphs at that density. Layout
 * returns its stored result until an input recorded in the key differs. Colour is left out of the
 * key because it is applied while the quads are built, so recolouring or fading a label costs no
 * new layout.
 */
#include "platform/ui/Text.h"

#include "platform/scene/Node.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMesh.h"

namespace tw {

namespace {
// One shared layout engine: labels lay out one at a time on the main thread.
TextLayout& Engine() {
    static TextLayout engine;
    return engine;
}
}  // namespace

Text::Text() = default;
Text::~Text() = default;

// Compares floats exactly, so the smallest change counts. The atlas generation is included because
// the stored glyphs hold texture coordinates into the atlas. laidOut_ forces the first layout,
// even if the blank key happens to match.
bool Text::Changed(const glm::vec2& box, float pixelStep) const {
    const Key& k = key_;
    return !laidOut_ || k.text != Value || k.font != Font || k.bold != Bold || k.wrap != Wrap ||
           k.autoSize != AutoSize || k.richText != RichText || k.fontSize != FontSize ||
           k.minSize != MinSize || k.maxSize != MaxSize || k.lineSpacing != LineSpacing ||
           k.alignment != Alignment || k.box != box || k.pixelStep != pixelStep ||
           k.atlas != GlyphAtlas::Instance().Generation();
}

const TextLayoutResult& Text::Layout(float pixelsPerUnit) {
    const glm::vec2 box = Rect().Size();
    // AutoSize is measured at MaxSize, the largest size it may pick. Dividing the stepped bitmap
    // size by the font size turns it back into pixels per unit: 20 units at 1.3 ask for 26 pixels,
    // and a step of 32 would give 1.6.
    const float size = AutoSize ? MaxSize : FontSize;
    // Redo the layout for a new bitmap size step only, not for every change of scale.
    const float step = GlyphAtlas::StepSize(size * pixelsPerUnit) / std::max(size, 1e-3f);
    if (!Changed(box, step)) return result_;
    TextStyle style;
    style.family = Font;
    style.bold = Bold;
    style.fontSize = FontSize;
    style.alignment = Alignment;
    style.wrap = Wrap;
    style.richText = RichText;
    style.lineSpacing = LineSpacing;
    style.color = glm::vec4(1.0f);
    style.autoSize = AutoSize;
    style.minSize = MinSize;
    style.maxSize = MaxSize;
    style.pixelsPerUnit = step;
    Engine().Layout(Value, style, box, result_);
    // The values must follow the order of Key's members; neighbouring bools or floats swapped by
    // mistake would still compile.
    key_ = {Value,   Font,    Bold,        Wrap, AutoSize,  RichText, FontSize,
            MinSize, MaxSize, LineSpacing, step, Alignment, box,      result_.atlasGeneration};
    laidOut_ = true;
    return result_;
}

void Text::Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& multiplier,
                    const Canvas& canvas) {
    // Pixels per canvas unit where this label is drawn: the canvas's, times the label's own scale in it.
    float relScale = 1.0f;
    if (const Node* root = canvas.GetNode()) {
        // The length of a matrix's first column is its x scale. A root scaled by 0.01 and a label
        // by 0.02 in the world give a relative scale of 2.
        const float rootScale = glm::length(glm::vec3(root->LocalToWorld()[0]));
        if (rootScale > 0.0f) relScale = glm::length(glm::vec3(toWorld[0])) / rootScale;
    }
    const TextLayoutResult& r = Layout(canvas.PixelsPerUnit() * relScale);
    const UiRect rect = Rect().Rect();
    const glm::vec2 origin = rect.Min();
    const glm::vec4 shape(static_cast<float>(UiShapeKind::Text), 0, 0, 0);
    for (const LaidOutGlyph& g : r.glyphs) {
        // Markup replaces the label's colour but still takes its alpha, so fading the label fades
        // the marked-up parts too.
        const glm::vec4 c = (g.markupColor ? g.color * glm::vec4(1, 1, 1, Color.a) : Color) * multiplier;
        if (c.a <= 0.0f) continue;
        // Glyph boxes are measured from the rectangle's bottom left corner; below, skew shifts
        // only the top corners, which slants the glyph.
        const glm::vec2 lo = origin + g.min, hi = origin + g.max;
        const glm::vec3 corners[4] = {glm::vec3(toWorld * glm::vec4(lo.x, lo.y, 0, 1)),
                                      glm::vec3(toWorld * glm::vec4(hi.x, lo.y, 0, 1)),
                                      glm::vec3(toWorld * glm::vec4(hi.x + g.skew, hi.y, 0, 1)),
                                      glm::vec3(toWorld * glm::vec4(lo.x + g.skew, hi.y, 0, 1))};
        // Atlas v runs from the top of the bitmap.
        const glm::vec2 uvs[4] = {
            {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMin.x, g.uvMin.y}};
        const glm::vec2 locals[4] = {glm::vec2(0), glm::vec2(0), glm::vec2(0), glm::vec2(0)};
        mesh.Quad(corners, uvs, locals, UiDraw::ToBytes(c), shape, glm::vec4(0), nullptr);
    }
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("Text", &Text::Value)
        .Field("Font", &Text::Font)
        .Field("Bold", &Text::Bold)
        .Field("FontSize", &Text::FontSize)
        .Field("Alignment", &Text::Alignment)
        .Field("Wrap", &Text::Wrap)
        .Field("AutoSize", &Text::AutoSize)
        .Field("MinSize", &Text::MinSize)
        .Field("MaxSize", &Text::MaxSize)
        .Field("RichText", &Text::RichText)
        .Field("LineSpacing", &Text::LineSpacing);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Text)
