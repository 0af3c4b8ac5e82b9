#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"

namespace {

struct Laid {
    tw::TextLayoutResult r;
    // The glyph drawing character c (a failure, and a glyph far off, when there is none).
    tw::LaidOutGlyph ByCluster(uint32_t c) const {
        for (const auto& g : r.glyphs)
            if (g.cluster == c) return g;
        ADD_FAILURE() << "no glyph for character " << c;
        return {{-1e9f, -1e9f}, {-1e9f, -1e9f}, {}, {}, {}, c, 0.0f, false};
    }
};

Laid Lay(std::string_view text, tw::TextStyle style = {}, glm::vec2 box = {1000, 200}) {
    static tw::TextLayout layout;
    Laid l;
    layout.Layout(text, style, box, l.r);
    return l;
}

TEST(TextLayout, EveryLanguageShapesToVisibleGlyphsInItsDirection) {
    struct Case {
        const char* language;
        const char* text;
        bool rtl;
    };
    const Case cases[] = {
        {"English", "Hello, world", false},
        {"Japanese", "こんにちは世界", false},
        {"Thai", "สวัสดีครับ", false},
        {"Arabic", "مرحبا بالعالم", true},
    };
    for (const Case& c : cases) {
        const Laid l = Lay(c.text);
        ASSERT_FALSE(l.r.glyphs.empty()) << c.language;
        EXPECT_EQ(l.r.rightToLeft, c.rtl) << c.language;
        EXPECT_EQ(l.r.lineCount, 1) << c.language;
        EXPECT_GT(l.r.extent.x, 20.0f) << c.language;
        for (const auto& g : l.r.glyphs)
            EXPECT_GT(g.max.x - g.min.x, 0.0f) << c.language;
        // Reading order on screen: the first character's glyph left of the last one's, or right of it.
        const auto first = std::min_element(l.r.glyphs.begin(), l.r.glyphs.end(),
                                            [](auto& a, auto& b) { return a.cluster < b.cluster; });
        const auto last = std::max_element(l.r.glyphs.begin(), l.r.glyphs.end(),
                                           [](auto& a, auto& b) { return a.cluster < b.cluster; });
        if (c.rtl)
            EXPECT_GT(first->min.x, last->min.x) << c.language;
        else
            EXPECT_LT(first->min.x, last->min.x) << c.language;
    }
    // Thai marks sit on their consonants: fewer advancing glyphs than characters, nothing lost.
    const Laid thai = Lay("สวัสดี");
    EXPECT_LE(thai.r.glyphs.size(), 6u);
    EXPECT_GE(thai.r.glyphs.size(), 4u);
}

TEST(TextLayout, MixedDirectionsReorderOnlyTheRightToLeftWord) {
    // "abc" (0..2), space, Arabic word (4..8), space, "def" (10..12).
    const Laid l = Lay("abc مرحبا def");
    EXPECT_FALSE(l.r.rightToLeft);
    const float a = l.ByCluster(0).min.x, arabicFirst = l.ByCluster(4).min.x,
                arabicLast = l.ByCluster(8).min.x;
    const float d = l.ByCluster(10).min.x;
    EXPECT_LT(a, arabicLast);
    EXPECT_LT(arabicLast, arabicFirst);  // the Arabic word reads right to left...
    EXPECT_LT(arabicFirst, d);           // ...in its place between the Latin words
}

TEST(TextLayout, WrapsAtSpacesAndBetweenCjkCharacters) {
    tw::TextStyle style;
    style.fontSize = 20;
    const glm::vec2 box{150, 500};
    const Laid en = Lay("The quick brown fox jumps over the lazy dog", style, box);
    EXPECT_GE(en.r.lineCount, 3);
    EXPECT_LE(en.r.extent.x, box.x);
    EXPECT_TRUE(en.r.fits);
    // No word is cut: every glyph of "quick" (4..8) is on one line.
    const float y = en.ByCluster(4).min.y;
    for (uint32_t c = 5; c <= 8; ++c)
        EXPECT_NEAR(en.ByCluster(c).min.y, y, 6.0f);
    const Laid ja = Lay("日本語の文章は空白なしで折り返されます", style, box);
    EXPECT_GE(ja.r.lineCount, 3);
    EXPECT_LE(ja.r.extent.x, box.x);
    // Without wrapping it is one long line that does not fit.
    style.wrap = false;
    const Laid run = Lay("The quick brown fox jumps over the lazy dog", style, box);
    EXPECT_EQ(run.r.lineCount, 1);
    EXPECT_FALSE(run.r.fits);
    // Explicit line breaks start paragraphs.
    EXPECT_EQ(Lay("one\ntwo\n\nfour").r.lineCount, 4);
}

TEST(TextLayout, BreaksLinesByTheUnicodeRules) {
    tw::TextStyle style;
    style.fontSize = 20;
    // Thai has no spaces: lines break between words (ICU's dictionary), so nothing is cut and it fits.
    const Laid th = Lay("ภาษาไทยไม่มีการเว้นวรรคระหว่างคำในประโยค", style, {120, 500});
    EXPECT_GE(th.r.lineCount, 3);
    EXPECT_TRUE(th.r.fits);
    EXPECT_LE(th.r.extent.x, 120.0f);
    // Closing punctuation never starts a line: with room for five characters, "お" moves down with "。".
    const float em = Lay("あ", style).r.extent.x;
    const Laid ja = Lay("あいうえお。かきくけこ", style, {em * 5.5f, 500});
    EXPECT_GE(ja.r.lineCount, 2);
    EXPECT_NEAR(ja.ByCluster(5).min.y, ja.ByCluster(4).min.y, 1.0f);
    EXPECT_LT(ja.ByCluster(4).min.y, ja.ByCluster(0).min.y - 10.0f);
}

TEST(TextLayout, CountsCharactersNoFontHas) {
    EXPECT_EQ(Lay("Hello, สวัสดี, こんにちは, مرحبا").r.missingGlyphs, 0);
    // A private-use character of plane 16: no installed font draws it, so it is a .notdef box.
    EXPECT_EQ(Lay("a\U0010FFFDb").r.missingGlyphs, 1);
}

TEST(TextLayout, AlignsInTheBox) {
    const glm::vec2 box{400, 100};
    tw::TextStyle style;
    style.fontSize = 20;
    auto span = [&](tw::TextAnchor a) {
        style.alignment = a;
        const Laid l = Lay("Mid", style, box);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& g : l.r.glyphs) {
            x0 = std::min(x0, g.min.x), x1 = std::max(x1, g.max.x);
            y0 = std::min(y0, g.min.y), y1 = std::max(y1, g.max.y);
        }
        return glm::vec4(x0, x1, y0, y1);
    };
    const glm::vec4 ul = span(tw::TextAnchor::UpperLeft), mc = span(tw::TextAnchor::MiddleCenter),
                    lr = span(tw::TextAnchor::LowerRight);
    EXPECT_LT(ul.x, 5.0f);
    EXPECT_GT(ul.w, box.y - 25.0f);
    EXPECT_NEAR((mc.x + mc.y) * 0.5f, box.x * 0.5f, 3.0f);
    EXPECT_NEAR((mc.z + mc.w) * 0.5f, box.y * 0.5f, 8.0f);
    EXPECT_GT(lr.y, box.x - 5.0f);
    EXPECT_LT(lr.z, 12.0f);
}

TEST(TextLayout, AutoSizePicksTheLargestSizeThatFits) {
    tw::TextStyle style;
    style.autoSize = true;
    style.minSize = 8;
    style.maxSize = 60;
    const glm::vec2 box{200, 60};
    const char* texts[] = {"Go", "A rather long sentence that must shrink to fit into a small box"};
    float sizes[2];
    for (int i = 0; i < 2; ++i) {
        const Laid l = Lay(texts[i], style, box);
        sizes[i] = l.r.fontSize;
        EXPECT_TRUE(l.r.fits) << texts[i];
        EXPECT_LE(l.r.extent.y, box.y) << texts[i];
        // One size more would not have fitted.
        tw::TextStyle fixed = style;
        fixed.autoSize = false;
        fixed.fontSize = l.r.fontSize + 1;
        EXPECT_FALSE(Lay(texts[i], fixed, box).r.fits) << texts[i];
    }
    EXPECT_LT(sizes[1], sizes[0]);
    // A text that fits at the largest size keeps it.
    EXPECT_EQ(Lay("Go", style, {400, 200}).r.fontSize, 60.0f);
}

TEST(RichText, ColoursAndTagsApplyPerCharacter) {
    const Laid l = Lay("a<color=#ff0000>b</color><color=blue>c</color><wave>d");
    // Tags take no characters, except the unknown one: "a", "b", "c", then "<wave>d" as written.
    ASSERT_EQ(l.r.glyphs.size(), 2u + 1u + 7u);
    EXPECT_EQ(l.ByCluster(0).color, glm::vec4(1));
    EXPECT_EQ(l.ByCluster(1).color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(l.ByCluster(2).color, glm::vec4(0, 0, 1, 1));
    tw::TextStyle plain;
    plain.richText = false;
    EXPECT_EQ(Lay("<b>x</b>", plain).r.glyphs.size(), 8u);
    glm::vec4 c;
    EXPECT_TRUE(tw::RichText::ParseColor("#11223380", c));
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(tw::RichText::ParseColor("#12345", c));
    EXPECT_FALSE(tw::RichText::ParseColor("chartreuse", c));
}

TEST(GlyphAtlas, SizesShareStepsAndBitmapsAreMadeOnce) {
    EXPECT_EQ(tw::GlyphAtlas::StepSize(20.0f), tw::GlyphAtlas::StepSize(20.4f));
    EXPECT_NEAR(tw::GlyphAtlas::StepSize(30.0f) / 30.0f, 1.0f, 0.05f);
    Lay("Steady text");
    const size_t glyphs = tw::GlyphAtlas::Instance().GlyphCount();
    Lay("Steady text");
    EXPECT_EQ(tw::GlyphAtlas::Instance().GlyphCount(), glyphs);
}

}  // namespace
