#include <gtest/gtest.h>

#include <memory>

#include "platform/services/CurrentInstance.h"

namespace {

struct Service : tw::CurrentInstance<Service> {};

// Instances may be destroyed in any order (a test fixture replaces a service while an older one lives on);
// Current() must always be the newest one still alive, never one already gone.
TEST(CurrentInstance, IsTheNewestLiveInstanceWhateverOrderTheyGoIn) {
    EXPECT_EQ(Service::Current(), nullptr);
    auto a = std::make_unique<Service>();
    auto b = std::make_unique<Service>();
    auto c = std::make_unique<Service>();
    EXPECT_EQ(Service::Current(), c.get());

    b.reset();  // from the middle: c must no longer hand back to b
    EXPECT_EQ(Service::Current(), c.get());
    c.reset();
    EXPECT_EQ(Service::Current(), a.get());

    auto d = std::make_unique<Service>();
    a.reset();  // the oldest, below a live one
    EXPECT_EQ(Service::Current(), d.get());
    d.reset();
    EXPECT_EQ(Service::Current(), nullptr);
}

}  // namespace
