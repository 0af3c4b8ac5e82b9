/*
 * Gives each test its own temporary content folder, fills it with the files the test writes and
 * deletes it at the end. The ContentPaths over that folder is made on first request and then
 * reused.
 */
#include "ContentFixture.h"

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

ContentTest::ContentTest() {
    static int serial = 0;
    // The process id keeps test processes running side by side apart, the serial keeps fixtures
    // within one process apart.
    root_ = fs::temp_directory_path() /
            ("tw_content_" + std::to_string(getpid()) + "_" + std::to_string(++serial)) / "content";
    fs::create_directories(root_);
    world.Time().SetFixedFrameTime(1.0f / 60.0f);
}

ContentTest::~ContentTest() {
    std::error_code ec;
    // The unique folder is the parent of "content". The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    fs::remove_all(root_.parent_path(), ec);
}

void ContentTest::Write(std::string_view path, std::string_view text) {
    const fs::path file = root_ / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

const tw::ContentPaths& ContentTest::Paths() {
    if (!paths_) {
        std::string error;
        auto paths = tw::ContentPaths::At(root_, error);
        EXPECT_TRUE(paths) << error;
        paths_ = std::make_unique<tw::ContentPaths>(*paths);
    }
    return *paths_;
}
