/*
 * Checks how the data, config, cloud and state folders are chosen from two command-line folders
 * and the environment. Each table row is passed to StorageLocations::Resolve with a lookup
 * function in place of the real environment, so results don't depend on the machine running the
 * test. The last test covers relative command-line folders, which are resolved against the current
 * directory.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/storage/StorageLocations.h"

namespace {

using tw::StorageLocations;

// One row: the environment and the two command-line folders go in, and the last four strings are
// the folders expected out. An empty dataDir or cloudDir means that option was not given.
struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string dataDir, cloudDir;
    std::string data, config, cloud, state;
};

TEST(StorageLocations, FollowTheCommandLineThenXdgThenHome) {
    const std::vector<Case> cases = {
        {"home only",
         {{"HOME", "/home/p"}},
         "",
         "",
         "/home/p/.local/share/trundleworks",
         "/home/p/.config/trundleworks",
         "/home/p/.local/share/trundleworks/cloud",
         "/home/p/.local/state/trundleworks"},
        {"xdg",
         {{"HOME", "/home/p"},
          {"XDG_DATA_HOME", "/xd"},
          {"XDG_CONFIG_HOME", "/xc"},
          {"XDG_STATE_HOME", "/xs"}},
         "",
         "",
         "/xd/trundleworks",
         "/xc/trundleworks",
         "/xd/trundleworks/cloud",
         "/xs/trundleworks"},
        {"relative xdg is ignored",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", "s"}},
         "",
         "",
         "/home/p/.local/share/trundleworks",
         "/home/p/.config/trundleworks",
         "/home/p/.local/share/trundleworks/cloud",
         "/home/p/.local/state/trundleworks"},
        {"data dir holds everything",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/xc"}, {"XDG_STATE_HOME", "/xs"}},
         "/run/a/",
         "",
         "/run/a/",
         "/run/a/",
         "/run/a/cloud",
         "/run/a/"},
        {"cloud dir",
         {{"HOME", "/home/p"}},
         "",
         "/sync/tw",
         "/home/p/.local/share/trundleworks",
         "/home/p/.config/trundleworks",
         "/sync/tw",
         "/home/p/.local/state/trundleworks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers null for a variable that is not set, but a pointer to "" for one set to nothing,
        // such as XDG_CONFIG_HOME in the third row. That row expects the empty value to be passed
        // over like a relative one. The pointers refer to strings in the row, which outlives the
        // call.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const StorageLocations l = StorageLocations::Resolve(c.dataDir, c.cloudDir, env);
        // Paths are compared element by element, and "/run/a/" is not equal to "/run/a". The row
        // with a data folder therefore also checks that the trailing slash is kept.
        EXPECT_EQ(l.DataFolder, std::filesystem::path(c.data));
        EXPECT_EQ(l.ConfigFolder, std::filesystem::path(c.config));
        EXPECT_EQ(l.CloudFolder, std::filesystem::path(c.cloud));
        EXPECT_EQ(l.StateFolder, std::filesystem::path(c.state));
    }
}

TEST(StorageLocations, RelativeCommandLineFoldersBecomeAbsolute) {
    const StorageLocations l =
        StorageLocations::Resolve("saves", "sync", [](const char*) { return nullptr; });
    EXPECT_TRUE(l.DataFolder.is_absolute());
    EXPECT_EQ(l.DataFolder, std::filesystem::current_path() / "saves");
    EXPECT_EQ(l.CloudFolder, std::filesystem::current_path() / "sync");
}

}  // namespace
