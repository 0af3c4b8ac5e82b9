#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tw {

// Opens a web address in the user's browser through SDL (xdg-open on Linux, no shell in between). Only
// absolute http and https addresses without spaces or control characters are opened; anything else is
// refused and logged, so an authored or downloaded text cannot start another program. Main thread.
class WebBrowser {
public:
    // False (logged) when the address was refused or the system could not open it.
    static bool Open(std::string_view url);
    static bool IsOpenable(std::string_view url);
    // Replaces the system opener (tests record the addresses instead); an empty function restores it.
    static void SetOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace tw
