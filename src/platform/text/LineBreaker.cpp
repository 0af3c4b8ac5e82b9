/*
 * Converts text to UTF-16 for ICU, walks the line boundaries ICU reports and maps each back to a
 * character index. Without an iterator it falls back to allowing a break after each space. The
 * buffers are reused between calls, so one object handles one text at a time.
 */
#include "platform/text/LineBreaker.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include "platform/os/Log.h"

namespace tw {

LineBreaker::LineBreaker() {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: the rules and dictionaries cover every script in one iterator.
    iterator_ = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
        Log::Error(std::string("<color=red>ICU line breaking is unavailable (") + u_errorName(status) +
                   "): lines break at spaces only</color>");
        iterator_ = nullptr;
    }
}

LineBreaker::~LineBreaker() {
    if (iterator_) ubrk_close(iterator_);
}

void LineBreaker::Opportunities(std::u32string_view text, std::vector<uint8_t>& breakBefore) {
    breakBefore.assign(text.size(), 0);
    if (text.empty()) return;
    if (!iterator_) {
        for (size_t i = 1; i < text.size(); ++i)
            breakBefore[i] = text[i - 1] == U' ';
        return;
    }
    // A character above U+FFFF takes two units, and both map to it: for one such character
    // followed by A, charOf_ is 0, 0, 1.
    utf16_.clear();
    charOf_.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const UChar32 c = static_cast<UChar32>(text[i]);
        if (c > 0xFFFF) {
            utf16_.push_back(static_cast<char16_t>(U16_LEAD(c)));
            utf16_.push_back(static_cast<char16_t>(U16_TRAIL(c)));
            charOf_.push_back(static_cast<uint32_t>(i));
            charOf_.push_back(static_cast<uint32_t>(i));
        } else {
            utf16_.push_back(static_cast<char16_t>(c));
            charOf_.push_back(static_cast<uint32_t>(i));
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads this buffer in place, so utf16_ must not change until the loop below is done.
    ubrk_setText(iterator_, reinterpret_cast<const UChar*>(utf16_.data()),
                 static_cast<int32_t>(utf16_.size()), &status);
    if (U_FAILURE(status)) return;
    for (int32_t at = ubrk_following(iterator_, 0); at != UBRK_DONE; at = ubrk_next(iterator_)) {
        // The end of the text is also reported as a boundary, but no character starts there.
        if (at <= 0 || static_cast<size_t>(at) >= utf16_.size()) continue;
        breakBefore[charOf_[static_cast<size_t>(at)]] = 1;
    }
}

}  // namespace tw
