/*
 * Works out where the data, config, state and cloud folders go. Resolve prefers an explicit data
 * folder, then the XDG variables, then the home folder, and creates nothing on disk.
 */
#include "platform/storage/StorageLocations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tw {

namespace {

constexpr const char* kAppFolder = "trundleworks";

std::filesystem::path HomeFolder(const StorageLocations::Environment& env) {
    // An empty HOME counts as unset and falls through to the passwd lookup.
    if (const char* home = env("HOME"); home && *home) return home;
    // Services started without HOME still have a passwd entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found still null when the user has no entry. pw_dir points into
    // buffer, so the returned path copies it before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// The XDG variable when it holds an absolute path (relative ones are invalid and ignored), else ~/<fallback>.
std::filesystem::path XdgFolder(const StorageLocations::Environment& env, const char* variable,
                                const char* fallback) {
    if (const char* value = env(variable); value && value[0] == '/') return std::filesystem::path(value);
    std::filesystem::path home = HomeFolder(env);
    // With no home known, the working folder takes its place.
    if (home.empty()) return std::filesystem::current_path() / fallback;
    return home / fallback;
}

}  // namespace

StorageLocations StorageLocations::Resolve(const std::string& dataDir, const std::string& cloudDir,
                                           const Environment& environment) {
    const Environment env =
        environment ? environment : Environment([](const char* name) { return std::getenv(name); });
    StorageLocations out;
    if (!dataDir.empty()) {
        out.DataFolder = std::filesystem::absolute(dataDir).lexically_normal();
        // An explicit folder holds all three kinds of file directly, without kAppFolder.
        out.ConfigFolder = out.DataFolder;
        out.StateFolder = out.DataFolder;
    } else {
        out.DataFolder = XdgFolder(env, "XDG_DATA_HOME", ".local/share") / kAppFolder;
        out.ConfigFolder = XdgFolder(env, "XDG_CONFIG_HOME", ".config") / kAppFolder;
        out.StateFolder = XdgFolder(env, "XDG_STATE_HOME", ".local/state") / kAppFolder;
    }
    // Without its own setting the cloud folder follows the data folder: a dataDir of /tmp/t gives
    // /tmp/t/cloud.
    out.CloudFolder =
        cloudDir.empty() ? out.DataFolder / "cloud" : std::filesystem::absolute(cloudDir).lexically_normal();
    return out;
}

}  // namespace tw
