#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tw {

// Opens a web address in the desktop's browser (xdg-open, started directly: no shell sees the address).
// Only http and https addresses are opened; anything else is refused and logged. Main thread.
class WebBrowser {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // False when the address was refused or the browser could not be started.
    static bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);
    // Replaces the way addresses are opened (tests); an empty opener restores the desktop's.
    static void SetOpener(Opener opener);
};

}  // namespace tw
