#include <gtest/gtest.h>
#include <cstdlib>

#include <stdexcept>
#include <string>

#include "platform/os/Assert.h"
#include "platform/os/Log.h"
#include "support/TempFolder.h"

namespace {
[[noreturn]] void ThrowOnAssert(const char* condition, const char* file, int line) {
    throw std::logic_error(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tw::Log::SetConsole(std::getenv("TW_TEST_LOG") != nullptr);  // tests read the log through tw::LogCapture
    tw::SetAssertHandler(ThrowOnAssert);
    // A test that saves without choosing a folder must never reach the developer's own saves and settings.
    tw::test::TempFolder home;
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    return RUN_ALL_TESTS();
}
