#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace tw {

// A text label: shaped and laid out in its rectangle in any of the game's languages (see TextLayout),
// drawn in Color; <color> markup overrides the colour of its part. Font is a fontconfig family ("Noto
// Sans", "Noto Sans CJK JP"); characters it lacks come from the Noto fallbacks. AutoSize picks the largest
// whole size from MinSize to MaxSize that fits the rectangle, FontSize otherwise. The layout is redone
// only when the text, the style, the rectangle or the drawn size changes.
class Text : public Graphic {
public:
    std::string Value;  // the text ("Text" in scene files)
    std::string Font;
    bool Bold = false;
    float FontSize = 14.0f;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    bool AutoSize = false;
    float MinSize = 10.0f;
    float MaxSize = 40.0f;
    bool RichText = true;
    float LineSpacing = 1.0f;

    Text();
    ~Text() override;

    const std::string& GetText() const { return Value; }
    void SetText(std::string_view text) { Value = text; }
    // The layout as last drawn (or laid out now for `pixelsPerUnit`, if anything changed).
    const TextLayoutResult& Layout(float pixelsPerUnit = 1.0f);

    void Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& color,
                  const Canvas& canvas) override;

    static void Reflect(TypeBuilder<Text>& type);

private:
    struct Key {
        std::string text, font;
        bool bold, wrap, autoSize, richText;
        float fontSize, minSize, maxSize, lineSpacing, pixelStep;
        TextAnchor alignment;
        glm::vec2 box;
        uint64_t atlas;
    };
    bool Changed(const glm::vec2& box, float pixelStep) const;
    std::unique_ptr<TextLayout> layout_;
    TextLayoutResult result_;
    Key key_{};
    bool laidOut_ = false;
};

inline std::span<const EnumName<TextAnchor>> EnumNamesOf(TextAnchor) {
    static constexpr EnumName<TextAnchor> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    return names;
}

}  // namespace tw
