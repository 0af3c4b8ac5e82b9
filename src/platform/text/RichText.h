#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

// The look of each character of a text with markup: <color=#rrggbb>, <color=#rrggbbaa> or a colour name
// (red, green, blue, white, black, yellow, cyan, magenta, orange, grey), <b>, <i> and <size=N> (a
// size in the label's units), each closed by its </tag>. Tags that are not understood, and every tag
// when markup is off, stay in the text as written.
struct RichSpan {
    glm::vec4 color;
    bool colored;  // set by a <color> tag (else the label's own colour applies)
    float size;    // 0: the label's size
    bool bold;
    bool italic;
};

class RichText {
public:
    // UTF-8 in; one code point and one span per character out (invalid bytes become U+FFFD).
    static void Parse(std::string_view text, bool markup, const RichSpan& base, std::u32string& codepoints,
                      std::vector<RichSpan>& spans);
    // A colour by name or #rrggbb / #rrggbbaa; false when it is neither.
    static bool ParseColor(std::string_view text, glm::vec4& out);
    static void DecodeUtf8(std::string_view text, std::u32string& out);
};

}  // namespace tw
