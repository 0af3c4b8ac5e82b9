/*
 * Filters an authored text down to its distinct characters and logs the result once, on Awake.
 */
#include "ui/DeleteNonUniqueCharacters.h"

#include <algorithm>
#include <unordered_set>

#include "platform/os/Log.h"

std::string DeleteNonUniqueCharacters::RemoveDuplicates(std::string_view input) {
    std::string out;
    // The views point into input, which outlives this set, so no character is copied to be
    // remembered.
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < input.size();) {
        // A whole code point at a time, so that a repeated letter of another script is one repeat.
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(input[i]);
        // The lead byte gives the length: 0xC3 starts a 2-byte character, while ASCII or a stray
        // continuation byte counts as 1.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A character cut off at the end of the text is taken as the bytes that remain.
        length = std::min(length, input.size() - i);
        const std::string_view character = input.substr(i, length);
        if (seen.insert(character).second) out.append(character);
        i += length;
    }
    return out;
}

void DeleteNonUniqueCharacters::Awake() {
    tw::Log::Info(RemoveDuplicates(Text));
}

void DeleteNonUniqueCharacters::Reflect(tw::TypeBuilder<DeleteNonUniqueCharacters>& type) {
    type.Field("Text", &DeleteNonUniqueCharacters::Text);
}

TW_REGISTER_COMPONENT(DeleteNonUniqueCharacters)
