#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentPaths.h"
#include "platform/scene/World.h"

// A content folder of its own per test, filled with the files the test writes, and a world on the
// virtual clock.
class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    void Write(std::string_view path, std::string_view text);
    const tw::ContentPaths& Paths();
    const std::filesystem::path& Root() const { return root_; }

    tw::World world;

private:
    std::filesystem::path root_;
    std::unique_ptr<tw::ContentPaths> paths_;
};
