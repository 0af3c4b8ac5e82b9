/*
 * Decodes UTF-8 and turns inline tags into one look per character. Parse keeps the open tags as
 * state, consumes those it understands and gives each remaining character the look in force at
 * that point. Its two outputs run in parallel, so index i means the same character in both.
 */
#include "platform/text/RichText.h"

#include <charconv>

namespace tw {

namespace {
struct NamedColor {
    const char* name;
    glm::vec4 color;
};
constexpr NamedColor kNames[] = {
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
};

// Returns the number of bytes consumed, at least 1, so callers always advance. A bad lead byte, a
// cut-off sequence or a wrong continuation byte consumes one byte, and decoding resumes at the
// next. For example C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
size_t DecodeOne(std::string_view s, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 2) {
            cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (c & 0x3F);
    }
    cp = v;
    return static_cast<size_t>(len);
}
}  // namespace

void RichText::DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        i += DecodeOne(text, i, cp);
        out.push_back(cp);
    }
}

// Names must match exactly, including case, and one pair of surrounding quotes is accepted. On
// false, out is left as it was.
bool RichText::ParseColor(std::string_view t, glm::vec4& out) {
    if (!t.empty() && t.front() == '"' && t.back() == '"' && t.size() >= 2) t = t.substr(1, t.size() - 2);
    if (!t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9)) {
        glm::vec4 c(1.0f);
        // Each step reads two hex digits: #ff8000 gives 1, 0.502 and 0, and alpha keeps its
        // initial 1.
        for (size_t k = 0; k + 1 < t.size(); k += 2) {
            unsigned v = 0;
            auto r = std::from_chars(t.data() + 1 + k, t.data() + 3 + k, v, 16);
            // The end pointer is checked too, since from_chars would accept the 1 of 1g and stop.
            if (r.ec != std::errc{} || r.ptr != t.data() + 3 + k) return false;
            c[static_cast<int>(k / 2)] = static_cast<float>(v) / 255.0f;
        }
        out = c;
        return true;
    }
    for (const auto& n : kNames)
        if (t == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

void RichText::Parse(std::string_view text, bool markup, const RichSpan& base, std::u32string& codepoints,
                     std::vector<RichSpan>& spans) {
    codepoints.clear();
    spans.clear();
    // Open tags as a stack per kind, so that nesting restores the outer look.
    std::vector<glm::vec4> colors{base.color};
    std::vector<float> sizes{base.size};
    // A bold or italic base counts as one open tag, so a lone closing tag switches it off. The
    // base colour and size are never popped.
    int bold = base.bold ? 1 : 0, italic = base.italic ? 1 : 0;
    for (size_t i = 0; i < text.size();) {
        if (markup && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                glm::vec4 c;
                // A colour that does not parse falls through to the last branch, which leaves the
                // tag in the text.
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), c))
                    colors.push_back(c);
                else if (tag == "/color" && colors.size() > 1)
                    colors.pop_back();
                else if (tag == "b")
                    ++bold;
                else if (tag == "/b" && bold > 0)
                    --bold;
                else if (tag == "i")
                    ++italic;
                else if (tag == "/i" && italic > 0)
                    --italic;
                else if (tag.starts_with("size=")) {
                    float s = 0;
                    auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), s);
                    // The number must fill the rest of the tag and be positive, so 12px is
                    // rejected.
                    known = r.ec == std::errc{} && r.ptr == tag.data() + tag.size() && s > 0;
                    if (known) sizes.push_back(s);
                } else if (tag == "/size" && sizes.size() > 1)
                    sizes.pop_back();
                else
                    known = false;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag arrives here at its opening bracket, which is emitted as a plain
        // character; the rest of the tag follows in later rounds.
        char32_t cp;
        i += DecodeOne(text, i, cp);
        codepoints.push_back(cp);
        spans.push_back({colors.back(), colors.size() > 1, sizes.back(), bold > 0, italic > 0});
    }
}

}  // namespace tw
