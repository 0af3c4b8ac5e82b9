/*
 * Checks an address, then passes it to the replacement opener if one is set, otherwise to a
 * spawned xdg-open. The check comes first, so a replacement opener too sees only accepted
 * addresses.
 */
#include "platform/os/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "platform/os/Log.h"

extern char** environ;

namespace tw {

namespace {

// A local static is built on first use, so SetOpener works even during static initialisation.
WebBrowser::Opener& CurrentOpener() {
    static WebBrowser::Opener opener;
    return opener;
}

bool StartDesktopBrowser(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the address to the browser and exits; reaping it leaves no zombie behind.
    int status = 0;
    // Blocks the caller until xdg-open exits, since its exit code decides the result.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool WebBrowser::IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    // The unsigned cast lets bytes above 127 through; as negative chars they would count as
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;  // no spaces or control characters
    return startsWith("https://") || startsWith("http://");
}

bool WebBrowser::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening '" + std::string(url) + "': only http and https addresses are opened");
        return false;
    }
    const std::string address(url);
    if (const Opener& opener = CurrentOpener()) return opener(address);
    if (StartDesktopBrowser(address)) return true;
    Log::Warning("Could not open " + address + " in a browser (is xdg-open installed?)");
    return false;
}

void WebBrowser::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

}  // namespace tw
