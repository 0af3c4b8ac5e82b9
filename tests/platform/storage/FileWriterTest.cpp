/*
 * Checks that file writes and deletes handed to a background writer leave on disk what the last
 * request for each file says. The tests queue requests through FileWriter against FileStore
 * folders inside a TempFolder, wait with Flush or by destroying the writer, then read the files
 * back. A plain file put where a store's folder should be forces failures, and a failure callback
 * that blocks holds the writer still while the queue behind it is examined. In each test the
 * writer is declared after its stores, so it is destroyed first, while the stores are still there
 * for queued work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>

#include "platform/storage/FileWriter.h"
#include "support/TempFolder.h"

namespace {

using tw::FileStore;
using tw::FileWriter;
using tw::test::TempFolder;

TEST(FileWriter, AFlushedBurstLeavesEachFileItsLastTextAndAtMostAWholeEarlierOne) {
    TempFolder temp;
    FileStore saves(temp / "data"), settings(temp / "config");
    FileWriter writer;
    for (int i = 1; i <= 200; ++i) {
        writer.Write(saves, "save.json", "save " + std::to_string(i));
        // Fires at 50, 100, 150 and 200, so a second store gets four writes mixed into the burst
        // and its last text is "prefs 200".
        if (i % 50 == 0) writer.Write(settings, "prefs.json", "prefs " + std::to_string(i));
    }
    writer.Flush();
    EXPECT_EQ(saves.Read("save.json", 100).Text, "save 200");
    EXPECT_EQ(settings.Read("prefs.json", 100).Text, "prefs 200");
    // The burst may have been written once (no previous version) or a few times; never torn.
    if (saves.Exists("save.json.bak")) {
        const std::string previous = saves.Read("save.json.bak", 100).Text;
        ASSERT_TRUE(previous.starts_with("save ")) << previous;
        // The kept version must be older than the final one: substr(5) skips "save " and leaves
        // the number, at most 199. A kept "save 200" would mean the last text was written twice.
        EXPECT_LT(std::stoi(previous.substr(5)), 200);
    }
    // This holds even when save.json.bak exists, so List is expected to leave the kept previous
    // version out.
    EXPECT_EQ(saves.List(), std::vector<std::string>{"save.json"});  // no temporaries left
}

TEST(FileWriter, TheLastWritesReachTheDiskWhenTheWriterGoes) {
    TempFolder temp;
    FileStore store(temp / "data");
    {
        // The inner block ends the writer's life without a Flush, so its destructor alone has to
        // finish both writes. The files are then read straight from disk, not through the store.
        FileWriter writer;
        writer.Write(store, "a.json", "one");
        writer.Write(store, "b.json", "two");
    }
    EXPECT_EQ(TempFolder::ReadFile(temp / "data" / "a.json"), "one");
    EXPECT_EQ(TempFolder::ReadFile(temp / "data" / "b.json"), "two");
}

TEST(FileWriter, AFailedWriteIsReportedAndTheNextOneStillHappens) {
    TempFolder temp;
    TempFolder::WriteFile(temp / "blocked", "a file where the folder should be");
    FileStore blocked(temp / "blocked"), fine(temp / "data");
    FileWriter writer;
    std::atomic<int> failures{0};
    std::optional<std::string> error;
    writer.Write(blocked, "save.json", "lost", [&](const std::string& e) {
        error = e;
        ++failures;
    });
    writer.Write(fine, "save.json", "kept", [&](const std::string&) { ++failures; });
    // Flush must come before the checks: the callback may run on the writer's thread, and `error`
    // is a plain optional that is only read once that work is done.
    writer.Flush();
    EXPECT_EQ(failures.load(), 1);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(fine.Read("save.json", 100).Text, "kept");
}

TEST(FileWriter, AWriteIsWrittenOnlyOnceItAndItsFailureReportAreDone) {
    TempFolder temp;
    TempFolder::WriteFile(temp / "blocked", "a file where the folder should be");
    FileStore blocked(temp / "blocked"), fine(temp / "data");
    FileWriter writer;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The callback blocks until the promise is set, which keeps this request unfinished and the
    // two after it waiting. The Written checks below therefore don't depend on timing.
    const uint64_t failing =
        writer.Write(blocked, "save.json", "lost", [released](const std::string&) { released.wait(); });
    const uint64_t first = writer.Write(fine, "save.json", "one");
    const uint64_t second = writer.Write(fine, "save.json", "two");  // replaces "one" while it waits
    EXPECT_FALSE(writer.Written(failing));
    EXPECT_FALSE(writer.Written(first));
    EXPECT_FALSE(writer.Written(second));
    release.set_value();
    writer.Flush();
    EXPECT_TRUE(writer.Written(failing));
    // A write replaced by a later one still counts as written once its replacement is on disk, so
    // waiting for the ticket of "one" ends although only "two" is left.
    EXPECT_TRUE(writer.Written(first));
    EXPECT_TRUE(writer.Written(second));
    EXPECT_EQ(fine.Read("save.json", 100).Text, "two");
}

// Writes and deletes of one file, asked for in a burst: what the flushed folder holds is what the last of
// them says, whichever were merged on the way.
TEST(FileWriter, DeletesKeepTheirPlaceAmongTheWrites) {
    struct Case {
        const char* steps;  // w: write the next text, d: delete
        const char* left;   // the file after a flush; empty: gone
        bool previousLeft;  // whether a kept previous version is left beside it
    };
    const Case cases[] = {
        {"d", "", false},    {"wd", "", false},   {"wwd", "", false}, {"dw", "3", false},
        {"wdw", "4", false}, {"wdwd", "", false}, {"w", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TempFolder temp;
        FileStore store(temp / "data");
        // Both go directly through the store, so every case starts with save.json holding "1" and
        // save.json.bak holding "0". A delete has to remove both.
        store.Write("save.json", "0");
        store.Write("save.json", "1");  // and "0" kept beside it
        FileWriter writer;
        int text = 1;
        for (const char* step = c.steps; *step; ++step) {
            // Counts deletes as well as writes, so the text names its step. For "wdw" the write
            // gives "2", the delete takes 3 and the last write gives "4".
            ++text;
            if (*step == 'w')
                writer.Write(store, "save.json", std::to_string(text));
            else
                writer.Delete(store, "save.json");
        }
        writer.Flush();
        EXPECT_EQ(store.Exists("save.json"), *c.left != 0);
        if (*c.left) EXPECT_EQ(store.Read("save.json", 100).Text, c.left);
        // Only "w" keeps a previous version. In "dw" and "wdw" the delete clears it, and the write
        // that follows has no earlier file to keep.
        EXPECT_EQ(store.Exists("save.json.bak"), c.previousLeft);
    }
}

TEST(FileWriter, ADeleteIsDoneOnlyOnceTheWritesBeforeItAre) {
    TempFolder temp;
    TempFolder::WriteFile(temp / "blocked", "a file where the folder should be");
    FileStore blocked(temp / "blocked"), fine(temp / "data");
    // A neighbour in the same folder, to show that the delete takes away its own file and nothing
    // else.
    fine.Write("other.json", "kept");
    FileWriter writer;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    writer.Write(blocked, "save.json", "lost", [released](const std::string&) { released.wait(); });
    const uint64_t write = writer.Write(fine, "save.json", "gone");
    const uint64_t removal = writer.Delete(fine, "save.json");
    EXPECT_FALSE(writer.Written(write));
    EXPECT_FALSE(writer.Written(removal));
    release.set_value();
    writer.Flush();
    EXPECT_TRUE(writer.Written(removal));
    EXPECT_FALSE(fine.Exists("save.json"));
    EXPECT_EQ(fine.List(), std::vector<std::string>{"other.json"});
    // Failing to delete is reported like a failed write.
    std::atomic<int> failures{0};
    writer.Delete(blocked, "save.json", [&](const std::string&) { ++failures; });
    writer.Flush();
    EXPECT_EQ(failures.load(), 1);
}

}  // namespace
