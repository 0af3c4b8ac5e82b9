#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace tw {

// The folders the game keeps its files in. Resolved once at start-up from the command line and the XDG
// base-directory variables; nothing is created until a file is first written.
struct StorageLocations {
    std::filesystem::path DataFolder;    // saved progress, achievements
    std::filesystem::path ConfigFolder;  // the preference store
    std::filesystem::path CloudFolder;   // the cloud saved games (may be a synced directory)
    // Last, so that {data, config, cloud} still means what it says: the log (worth keeping, not worth
    // backing up).
    std::filesystem::path StateFolder;

    using Environment = std::function<const char*(const char*)>;

    // dataDir / cloudDir: the --data-dir / --cloud-dir values, empty when not given. With a data folder
    // given, the preferences and the log live in it too, so that one folder holds everything of one player
    // (tests, kiosks, portable installs). The cloud folder defaults to "cloud" inside the data folder.
    static StorageLocations Resolve(const std::string& dataDir, const std::string& cloudDir,
                                    const Environment& env = Environment());
};

}  // namespace tw
