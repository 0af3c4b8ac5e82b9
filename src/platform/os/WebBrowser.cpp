#include "platform/os/WebBrowser.h"

#include <SDL.h>

#include <cctype>

#include "platform/os/Log.h"

namespace tw {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool WebBrowser::IsOpenable(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool WebBrowser::Open(std::string_view url) {
    const std::string address(url);
    if (!IsOpenable(address)) {
        Log::Warning("Refused to open \"" + address + "\": only http and https addresses are opened");
        return false;
    }
    if (Opener()) return Opener()(address);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void WebBrowser::SetOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace tw
