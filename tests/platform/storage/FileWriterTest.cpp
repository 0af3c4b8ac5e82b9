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
        if (i % 50 == 0) writer.Write(settings, "prefs.json", "prefs " + std::to_string(i));
    }
    writer.Flush();
    EXPECT_EQ(saves.Read("save.json", 100).Text, "save 200");
    EXPECT_EQ(settings.Read("prefs.json", 100).Text, "prefs 200");
    // The burst may have been written once (no previous version) or a few times; never torn.
    if (saves.Exists("save.json.bak")) {
        const std::string previous = saves.Read("save.json.bak", 100).Text;
        ASSERT_TRUE(previous.starts_with("save ")) << previous;
        EXPECT_LT(std::stoi(previous.substr(5)), 200);
    }
    EXPECT_EQ(saves.List(), std::vector<std::string>{"save.json"});  // no temporaries left
}

TEST(FileWriter, TheLastWritesReachTheDiskWhenTheWriterGoes) {
    TempFolder temp;
    FileStore store(temp / "data");
    {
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
    EXPECT_TRUE(writer.Written(first));
    EXPECT_TRUE(writer.Written(second));
    EXPECT_EQ(fine.Read("save.json", 100).Text, "two");
}

}  // namespace
