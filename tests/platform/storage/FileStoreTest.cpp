/*
 * Exercises a store that keeps named files in one folder: which names it accepts, how a write
 * replaces a file, and what happens to damaged or unreadable ones. A write goes through hidden
 * work files and by default keeps the version it replaces under ".bak", which a restore can bring
 * back. The tests also reach into the folder directly, to plant obstacles the store would not
 * create itself and to check the disk without relying on its own answers.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/FileStore.h"
#include "support/TempFolder.h"

namespace {

using tw::FileStore;
using tw::ReadStatus;
using tw::test::TempFolder;

// The mask keeps the nine permission bits and drops the file type. If stat fails, the zeroed
// struct makes this return 0, and the expectation has already failed the test.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

TEST(FileStore, NamesFromOutsideNeverLeaveTheFolder) {
    TempFolder temp;
    FileStore store(temp / "data");
    const std::string tooLong(201, 'a');
    // The length 8 is given for the name with a NUL because a plain C string would end there and
    // test "nul" instead.
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../escape"),
                            std::string("sub/file"), std::string("/etc/passwd"), std::string(".hidden"),
                            std::string("a\\b"), std::string("nul\0byte", 8), tooLong}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FileStore::IsValidName(bad));
        EXPECT_TRUE(store.PathOf(bad).empty());
        std::string error;
        EXPECT_FALSE(store.Write(bad, "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(store.Read(bad, 100).Ok());
        EXPECT_FALSE(store.Exists(bad));
        EXPECT_FALSE(store.MoveAside(bad, "damaged"));
    }
    // Nothing at all was written, inside the folder or beside it.
    EXPECT_FALSE(std::filesystem::exists(temp / "escape"));
    // The folder is made by the first write that is accepted, so neither building the store nor a
    // refused call leaves one behind.
    EXPECT_FALSE(std::filesystem::exists(temp / "data"));
    for (const char* good : {"saveFile.json", "BO_Trundleworks_SaveData", "2 Stars", "a..b"})
        EXPECT_TRUE(FileStore::IsValidName(good)) << good;
}

TEST(FileStore, WriteCreatesAPrivateFolderAndKeepsThePreviousVersion) {
    TempFolder temp;
    FileStore store(temp / "deep" / "er" / "data");
    ASSERT_TRUE(store.Write("save.json", "first"));
    // The parents that had to be created are private too, not just the last folder.
    EXPECT_EQ(ModeOf(temp / "deep"), 0700u);
    EXPECT_EQ(ModeOf(store.Folder()), 0700u);
    EXPECT_EQ(ModeOf(store.PathOf("save.json")), 0600u);
    EXPECT_FALSE(store.Exists("save.json.bak"));

    ASSERT_TRUE(store.Write("save.json", "second"));
    ASSERT_TRUE(store.Write("save.json", "third"));
    EXPECT_EQ(store.Read("save.json", 100).Text, "third");
    // One earlier version is kept: the third write replaced the backup "first" with "second".
    EXPECT_EQ(store.Read("save.json.bak", 100).Text, "second");
    // No work files are left behind.
    EXPECT_EQ(store.List(), std::vector<std::string>{"save.json"});
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(store.Folder()))
        entries += e.is_regular_file();
    // The file and its backup. List leaves the backup out, so the folder is counted directly to
    // catch leftover work files as well.
    EXPECT_EQ(entries, 2u);

    // With false as second argument the store keeps no earlier version.
    FileStore cloud(temp / "cloud", false);
    ASSERT_TRUE(cloud.Write("game", "a"));
    ASSERT_TRUE(cloud.Write("game", "b"));
    EXPECT_FALSE(cloud.Exists("game.bak"));
}

TEST(FileStore, ReadsWholeFilesUpToTheLimit) {
    TempFolder temp;
    FileStore store(temp.Path());
    TempFolder::WriteFile(temp / "exact", std::string(1000, 'x'));
    TempFolder::WriteFile(temp / "over", std::string(1001, 'x'));
    TempFolder::WriteFile(temp / "empty", "");
    std::filesystem::create_directory(temp / "folder");

    EXPECT_EQ(store.Read("exact", 1000).Text.size(), 1000u);
    // The limit is inclusive: 1000 bytes pass, and 1001 are refused with a status of their own
    // instead of being cut short.
    EXPECT_EQ(store.Read("over", 1000).Status, ReadStatus::TooLarge);
    EXPECT_TRUE(store.Read("empty", 1000).Ok());
    EXPECT_EQ(store.Read("missing", 1000).Status, ReadStatus::Missing);
    EXPECT_EQ(store.Read("folder", 1000).Status, ReadStatus::NotAFile);
}

TEST(FileStore, MoveAsideKeepsEveryDamagedCopyAndRestoreBringsBackThePrevious) {
    TempFolder temp;
    FileStore store(temp.Path());
    ASSERT_TRUE(store.Write("save.json", "good"));
    // The second write moves "good" to the backup, where the restore below finds it.
    ASSERT_TRUE(store.Write("save.json", "bad 1"));

    const auto first = store.MoveAside("save.json", "damaged");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with("save.json.damaged-")) << *first;
    EXPECT_FALSE(store.Exists("save.json"));
    EXPECT_EQ(store.Read(*first, 100).Text, "bad 1");

    ASSERT_TRUE(store.RestorePrevious("save.json"));
    EXPECT_EQ(store.Read("save.json", 100).Text, "good");

    // A second damaged file within the same second gets a name of its own.
    TempFolder::WriteFile(store.PathOf("save.json"), "bad 2");
    const auto second = store.MoveAside("save.json", "damaged");
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    // Had both copies shared a name, the second would have replaced the first.
    EXPECT_EQ(store.Read(*first, 100).Text, "bad 1");
    EXPECT_EQ(store.Read(*second, 100).Text, "bad 2");

    EXPECT_FALSE(store.MoveAside("missing", "damaged"));
    EXPECT_FALSE(store.RestorePrevious("missing"));
}

TEST(FileStore, DeleteRemovesTheFileAndItsPreviousVersion) {
    TempFolder temp;
    FileStore store(temp.Path());
    ASSERT_TRUE(store.Write("save.json", "a"));
    ASSERT_TRUE(store.Write("save.json", "b"));
    ASSERT_TRUE(store.Write("other", "c"));
    EXPECT_TRUE(store.Delete("save.json"));
    EXPECT_FALSE(store.Exists("save.json"));
    // The backup has to go as well, or a later restore could bring the deleted file back.
    EXPECT_FALSE(store.Exists("save.json.bak"));
    EXPECT_TRUE(store.Delete("save.json"));  // already gone: nothing left, so success
    EXPECT_EQ(store.List(), std::vector<std::string>{"other"});
}

// Whatever a crash or another program left at the work files' names is cleared, never followed: every
// later write would otherwise fail.
TEST(FileStore, StaleWorkFilesOfAnyKindAreClearedBeforeAWrite) {
    TempFolder temp;
    FileStore store(temp.Path());
    // With a file already in place, each later write must also save the previous version, so both
    // work names come into use.
    ASSERT_TRUE(store.Write("save.json", "old"));
    TempFolder::WriteFile(temp / "elsewhere", "not the store's");
    // Each kind breaks a careless write differently: a filled folder resists a plain remove, a
    // link would lead the write to another file, opening a pipe without a reader blocks, and a
    // partial file could leave old bytes behind.
    const std::function<void(const std::filesystem::path&)> leftovers[] = {
        [](const std::filesystem::path& p) {
            std::filesystem::create_directories(p / "x");
            TempFolder::WriteFile(p / "x" / "y", "z");
        },
        [&](const std::filesystem::path& p) { std::filesystem::create_symlink(temp / "elsewhere", p); },
        [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [](const std::filesystem::path& p) { TempFolder::WriteFile(p, "half a save"); },
    };
    int n = 0;
    for (const auto& leave : leftovers) {
        SCOPED_TRACE(n);
        for (const char* work : {".save.json.tmp", ".save.json.bak.tmp"}) {
            std::error_code ec;
            // Clears what the previous round left at this name. remove_all deletes a link itself,
            // not its target.
            std::filesystem::remove_all(temp / work, ec);
            leave(temp / work);
        }
        // The text changes every round, "new 0" to "new 3", so a write that did nothing would be
        // caught reading back the old one.
        const std::string text = "new " + std::to_string(n++);
        std::string error;
        EXPECT_TRUE(store.Write("save.json", text, &error)) << error;
        EXPECT_EQ(store.Read("save.json", 100).Text, text);
        // symlink_status looks at the name itself, so a link left there counts as present even if
        // its target were gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp / ".save.json.tmp")));
    }
    EXPECT_EQ(TempFolder::ReadFile(temp / "elsewhere"), "not the store's");
}

// A name whose read failed for a reason other than its content is never written over: what it holds may
// be the player's progress.
TEST(FileStore, ANameThatCouldNotBeReadIsNotWrittenOver) {
    TempFolder temp;
    FileStore store(temp.Path());
    std::filesystem::create_directories(temp / "save.json");
    TempFolder::WriteFile(temp / "save.json" / "inside", "kept");
    // Protection starts with the failed read, not with the folder standing there.
    EXPECT_FALSE(store.IsWriteProtected("save.json"));
    EXPECT_EQ(store.Read("save.json", 100).Status, ReadStatus::NotAFile);
    EXPECT_TRUE(store.IsWriteProtected("save.json"));
    std::string error;
    EXPECT_FALSE(store.Write("save.json", "new", &error));
    // The refusal has to be the store's own decision, not merely an error from the system on
    // meeting a folder.
    EXPECT_NE(error.find("left untouched"), std::string::npos) << error;
    EXPECT_EQ(TempFolder::ReadFile(temp / "save.json" / "inside"), "kept");
    EXPECT_TRUE(store.Write("other.json", "fine")) << "other names are written as before";
}

}  // namespace
