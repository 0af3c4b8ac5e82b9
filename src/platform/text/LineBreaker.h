#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct UBreakIterator;

namespace tw {

// Where a line may break, by the Unicode line-breaking rules with ICU's dictionaries: between words of
// Thai (which has no spaces), between most CJK characters but not before closing punctuation, after
// spaces and hyphens. Keeps one iterator and its buffer, so breaking again allocates only for longer text.
// Main thread only.
class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // breakBefore[i] = 1 when a line may start at character i of `text` (never at 0); sized to the text.
    void Opportunities(std::u32string_view text, std::vector<uint8_t>& breakBefore);

private:
    UBreakIterator* iterator_ = nullptr;
    std::vector<char16_t> utf16_;
    std::vector<uint32_t> charOf_;  // UTF-16 index -> character index
};

}  // namespace tw
