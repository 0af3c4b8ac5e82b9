/*
 * Checks replacing and reading whole files, above all when something other than a regular file
 * stands at the path. Outputs either replace the old file completely or leave it as it was, and no
 * temporary may remain in the folder. Each test works in its own TempFolder and looks at the disk
 * afterwards as well as at the returned result.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "platform/os/WholeFile.h"
#include "support/TempFolder.h"

namespace {

using tw::test::TempFolder;
namespace fs = std::filesystem;

// An output the player asked for replaces only a regular file: a FIFO would block the game, a device or a
// link would send the output somewhere else, a folder is nobody's output.
TEST(WholeFile, OutputsReplaceOnlyRegularFilesAndNeverFollowOrBlock) {
    TempFolder temp;
    TempFolder::WriteFile(temp / "target", "elsewhere's");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case refused[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a symlink", [&](const fs::path& p) { fs::create_symlink(temp / "target", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // The third character tells the cases apart: out-F, out-s and out-f.
        const fs::path out = temp / (std::string("out-") + c.what[2]);
        c.make(out);
        std::string error;
        EXPECT_FALSE(tw::ReplaceWholeFile(out, "picture", error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        // symlink_status looks at the link itself; following it would find the regular target and
        // fail the check wrongly.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(out)));
    }
    EXPECT_EQ(TempFolder::ReadFile(temp / "target"), "elsewhere's");
    std::string error;
    for (const char* device : {"/dev/null", "/dev/full"})
        EXPECT_FALSE(tw::ReplaceWholeFile(device, "x", error)) << device << " is a device";

    TempFolder::WriteFile(temp / "shot.png", "old");
    EXPECT_TRUE(tw::ReplaceWholeFile(temp / "shot.png", "new", error)) << error;
    EXPECT_EQ(TempFolder::ReadFile(temp / "shot.png"), "new");
    // A missing parent folder is an error and is not created.
    EXPECT_FALSE(tw::ReplaceWholeFile(temp / "no-such-folder" / "shot.png", "x", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

    std::size_t files = 0;
    // Counts names that start with a dot, the form a leftover temporary would have.
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        files += entry.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0u) << "no temporary left behind";
}

// A write given up (a recording whose run failed) leaves neither the file nor its temporary.
TEST(WholeFile, AnAbandonedOutputLeavesNothing) {
    TempFolder temp;
    TempFolder::WriteFile(temp / "a.wav", "the old take");
    tw::ReplacingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(temp / "a.wav", error)) << error;
    file.Write("new", 3);
    file.Abandon();
    // Once abandoned, the output can no longer be committed, even though data was written.
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(TempFolder::ReadFile(temp / "a.wav"), "the old take");
    // The old take is the only entry left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

TEST(WholeFile, ReadingAFifoDoesNotWaitForAWriter) {
    TempFolder temp;
    // Nobody opens the writing end, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    const tw::ReadResult read = tw::ReadWholeFile(temp / "pipe", 100);
    EXPECT_EQ(read.Status, tw::ReadStatus::NotAFile);
    // Nothing at the path is reported differently from something that is not a file.
    EXPECT_EQ(tw::ReadWholeFile(temp / "none", 100).Status, tw::ReadStatus::Missing);
    fs::create_directories(temp / "dir");
    EXPECT_EQ(tw::ReadWholeFile(temp / "dir", 100).Status, tw::ReadStatus::NotAFile);
}

}  // namespace
