/*
 * Parses the channel suffix of animated colour names.
 */
#include "platform/anim/AnimatedProperties.h"

namespace tw {

// "_Color.g" gives "_Color" and 1. The outputs change only on success, and `colorName` points into
// the characters of `property`, so it must not outlive them.
bool SplitColorChannel(std::string_view property, std::string_view& colorName, int& channel) {
    if (property.size() < 3 || property[property.size() - 2] != '.') return false;
    constexpr std::string_view channels = "rgba";
    const size_t c = channels.find(property.back());
    if (c == std::string_view::npos) return false;
    colorName = property.substr(0, property.size() - 2);
    channel = static_cast<int>(c);
    return true;
}

}  // namespace tw
