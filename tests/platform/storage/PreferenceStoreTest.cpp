/*
 * Checks that integer and string settings are saved to a JSON file by the call that changes them,
 * and that bad files don't cost the player data. The tests write through one PreferenceStore and
 * read through a new one on the same folder, or put a prepared file in place before the store is
 * constructed. A damaged file is moved aside and saving goes on, while an unreadable one stays put
 * and changes live in memory only. LogCapture is created before the store, so that messages from
 * loading are caught.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "support/TempFolder.h"

namespace {

using tw::FileStore;
using tw::PreferenceStore;
using tw::test::TempFolder;

TEST(PreferenceStore, EveryWriteReachesTheDiskAtOnce) {
    TempFolder temp;
    FileStore folder(temp.Path());
    {
        PreferenceStore prefs(folder, "preferences.json");
        EXPECT_FALSE(prefs.HasKey("S_Mu"));
        EXPECT_TRUE(prefs.SetInt("S_Mu", 0));
        EXPECT_TRUE(prefs.SetInt("K_StLvl", -7));
        EXPECT_TRUE(prefs.SetString("T_AD", "2024-05-01 \"12:00\" \xC3\xA9"));
        EXPECT_TRUE(prefs.SetInt("gone", 1));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
        // No flush, no destructor: what is on disk now is what a crash would leave.
        PreferenceStore reader(folder, "preferences.json");
        EXPECT_EQ(reader.GetInt("S_Mu"), 0);
        EXPECT_EQ(reader.GetInt("K_StLvl"), -7);
        EXPECT_EQ(reader.GetString("T_AD"), "2024-05-01 \"12:00\" \xC3\xA9");
        EXPECT_FALSE(reader.HasKey("gone"));
    }
    PreferenceStore later(folder, "preferences.json");
    EXPECT_EQ(later.GetInt("S_Mu"), 0);
    EXPECT_TRUE(later.DeleteAll());
    // A new store reads the file again, so this shows that DeleteAll changed the disk and not just
    // the values `later` holds.
    EXPECT_FALSE(PreferenceStore(folder, "preferences.json").HasKey("S_Mu"));
}

TEST(PreferenceStore, AValueOfTheOtherKindIsNotReadAsThisKind) {
    TempFolder temp;
    FileStore folder(temp.Path());
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so it must be refused as
    // an int and not cut down to 0.
    TempFolder::WriteFile(temp / "p.json", R"({"i":3,"s":"x","f":1.5,"b":true,"big":4294967296,"n":null})");
    PreferenceStore prefs(folder, "p.json");
    EXPECT_EQ(prefs.GetInt("i"), 3);
    EXPECT_EQ(prefs.GetString("i"), std::nullopt);
    EXPECT_EQ(prefs.GetInt("s"), std::nullopt);
    for (const char* key : {"f", "b", "big", "n"}) {
        // The key is present although its value can't be read as an int, so HasKey and GetInt
        // answer different questions.
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key), std::nullopt) << key;
    }
}

TEST(PreferenceStore, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Cut short, not an object, too large, a number out of range, nested too deep to write back.
    for (const std::string& damaged :
         {std::string("{\"S_Mu\":0"), std::string("[1,2]"), std::string(2 << 20, '1'),
          std::string("{\"S_Mu\":1e400}"),
          "{\"S_Mu\":" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        // Some of these inputs are very long (2 << 20 is 2097152 characters), so only the first 12
        // characters go into the trace.
        SCOPED_TRACE(damaged.substr(0, 12));
        TempFolder temp;
        FileStore folder(temp.Path());
        TempFolder::WriteFile(temp / "p.json", damaged);
        tw::LogCapture log;
        PreferenceStore prefs(folder, "p.json");
        EXPECT_FALSE(prefs.HasKey("S_Mu"));
        EXPECT_EQ(log.CountContaining("could not be used"), 1u);
        // Saving must work again after the damage. It creates a fresh p.json, which is why two
        // names are expected below.
        EXPECT_TRUE(prefs.SetInt("S_So", 1));
        std::vector<std::string> names = folder.List();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "p.json");
        EXPECT_TRUE(names[1].starts_with("p.json.damaged-"));
        // The file set aside must match the original byte for byte, so that its contents can still
        // be recovered.
        EXPECT_EQ(TempFolder::ReadFile(temp / names[1]), damaged);
    }
}

// A file that cannot be read at all (a folder in its place here) is left as it is: the settings start at
// their defaults, and changed settings are not written over it.
TEST(PreferenceStore, AnUnreadableFileIsLeftAloneAndNothingIsSavedOverIt) {
    TempFolder temp;
    FileStore folder(temp.Path());
    std::filesystem::create_directories(temp / "p.json");
    tw::LogCapture log;
    PreferenceStore prefs(folder, "p.json");
    EXPECT_FALSE(prefs.HasKey("S_Mu"));
    EXPECT_EQ(log.CountContaining("settings changed now are not saved"), 1u);
    // False says the value did not reach the disk. It is still kept in memory, as the next check
    // shows.
    EXPECT_FALSE(prefs.SetInt("S_Mu", 0));
    EXPECT_EQ(prefs.GetInt("S_Mu"), 0) << "kept for this session";
    EXPECT_TRUE(std::filesystem::is_directory(temp / "p.json"));
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u) << "said once, not at every write";
}

}  // namespace
