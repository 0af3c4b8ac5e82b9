#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/os/Assert.h"
#include "platform/os/Log.h"

namespace {
[[noreturn]] void ThrowOnAssert(const char* condition, const char* file, int line) {
    throw std::logic_error(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tw::Log::SetConsole(false);  // tests read the log through tw::LogCapture
    tw::SetAssertHandler(ThrowOnAssert);
    return RUN_ALL_TESTS();
}
