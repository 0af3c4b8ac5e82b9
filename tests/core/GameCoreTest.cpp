/*
 * Checks how the hub and DeviceGetter classify the screen, and how the hub's frame rate and run
 * mode are set. The hub works from pixel sizes and its own _forcedDPI, cutting each side to whole
 * inches, while DeviceGetter uses the platform's density and keeps fractions. Most screen tests
 * set the global screen size before building a rig, because creating the driver already classifies
 * it. None of these tests needs the boot load or a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/CoreRig.h"
#include "core/DeviceGetter.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/reflect/ReadContext.h"

using tw::test::lifecycle::CoreRig;
using Device = GameCore::TypeOfDevice;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    // The screen is global, so each test puts back the portrait phone that the others start from.
    void TearDown() override { tw::Screen::Set(1080, 1920, 400.0f); }
};

struct ScreenCase {
    const char* name;
    int width, height, forcedDpi;
    Device device;
    bool landscape;
};

// Deriving from ScreenTest gives every parameter case the same screen reset.
class CheckDeviceTest : public ScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CheckDeviceTest, ClassifiesTheScreen) {
    const ScreenCase& c = GetParam();
    tw::Screen::Set(c.width, c.height, 1.0f);  // the platform's density is not what the hub reads
    tw::World world;
    CoreRig rig(world);
    rig.hub->_forcedDPI = c.forcedDpi;
    rig.hub->CheckDevice();
    EXPECT_EQ(rig.hub->Device, c.device);
    EXPECT_EQ(rig.hub->LandscapeMode, c.landscape);
}

// The Tablet case comes to 7 by 10 whole inches, about 12.2 diagonally. The last case has the same
// pixels, but a density of zero gives a diagonal of 0 and so a phone.
INSTANTIATE_TEST_SUITE_P(Screens, CheckDeviceTest,
                         ::testing::Values(
                             // 9:16 (aspect 0.5625) is just above the tall-phone bound.
                             ScreenCase{"Portrait9by16", 1080, 1920, 400, Device::Iphone, false},
                             // Aspect 0.45 is a tall phone whatever its size.
                             ScreenCase{"TallAtLowDensity", 1440, 3200, 100, Device::TallIphone, false},
                             ScreenCase{"TallAtHighDensity", 1440, 3200, 600, Device::TallIphone, false},
                             ScreenCase{"Tablet", 2048, 2732, 264, Device::Ipad, false},
                             // 3.9 x 5.9 inches (7.07 diagonal) count as 3 x 5 (5.83): still a phone.
                             ScreenCase{"TruncatedSidesKeepAPhone", 1560, 2360, 400, Device::Iphone, false},
                             ScreenCase{"LandscapePhone", 1920, 1080, 400, Device::Iphone, true},
                             ScreenCase{"ZeroDensityIsNoTablet", 2048, 2732, 0, Device::Iphone, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenTest, DiagonalTruncatesEachSideToWholeInches) {
    tw::Screen::Set(1080, 2400, 1.0f);
    tw::World world;
    CoreRig rig(world);
    rig.hub->_forcedDPI = 400;
    // 1080 / 400 = 2.7 becomes 2 and 2400 / 400 = 6 stays 6, so the diagonal is the root of 4 +
    // 36.
    EXPECT_FLOAT_EQ(rig.hub->DeviceDiagonalSizeInInches(), std::sqrt(40.0f));
    rig.hub->_forcedDPI = 0;
    // Zero density gives exactly 0 instead of a division by zero.
    EXPECT_EQ(rig.hub->DeviceDiagonalSizeInInches(), 0.0f);
}

TEST_F(ScreenTest, LandscapeModeStaysOnAndTheOutcomeIsLogged) {
    tw::Screen::Set(1920, 1080, 1.0f);
    tw::World world;
    CoreRig rig(world);
    rig.hub->CheckDevice();
    tw::Screen::Set(1080, 1920, 1.0f);
    // Starts after the landscape check, so the count covers only the second, portrait one. Its
    // aspect is 1080 / 1920 = 0.5625, and the 400 is the hub's own density, not the 1 given to the
    // screen.
    tw::LogCapture log;
    rig.hub->CheckDevice();
    EXPECT_TRUE(rig.hub->LandscapeMode);
    EXPECT_EQ(
        log.Count(
            "<color=white><b>Aspect: 0.5625, DPI: 400, Landscape mode: True, Device: Iphone?</b></color>"),
        1u);
}

TEST_F(ScreenTest, TheDriverClassifiesTheScreenWhenCreated) {
    tw::Screen::Set(1440, 3200, 1.0f);
    tw::World world;
    // Has to exist before the rig, since the message is written while the rig is being built.
    tw::LogCapture log;
    CoreRig rig(world);
    EXPECT_EQ(rig.hub->Device, Device::TallIphone);
    EXPECT_EQ(log.CountContaining("Device: TallIphone?"), 1u);
}

TEST_F(ScreenTest, DeviceGetterUsesThePlatformDensity) {
    tw::LogCapture log;
    tw::Screen::Set(1080, 1920, 400.0f);
    // The sides stay 2.7 and 4.8 inches here, giving about 5.51; whole inches would give 2 and 4,
    // or about 4.47.
    EXPECT_NEAR(DeviceGetter::DeviceDiagonalSizeInInches(), std::hypot(2.7f, 4.8f), 1e-5);
    EXPECT_EQ(log.CountContaining("Getting device inches: "), 1u);
    EXPECT_FALSE(DeviceGetter::IsTablet());
    tw::Screen::Set(2048, 2732, 264.0f);
    // 2048 / 264 is about 7.76 and 2732 / 264 about 10.35, so the diagonal is close to 12.9
    // inches.
    EXPECT_TRUE(DeviceGetter::IsTablet());
    // A platform that reports no density does not make an infinitely large tablet.
    tw::Screen::Set(2048, 2732, 0.0f);
    EXPECT_EQ(DeviceGetter::DeviceDiagonalSizeInInches(), 0.0f);
    EXPECT_FALSE(DeviceGetter::IsTablet());
}

TEST(GameCore, HubSetsTheTargetFrameRateAndRunModeFromAControl) {
    tw::World world;
    CoreRig rig(world);
    // Holds as soon as the scene is attached, before any boot.
    EXPECT_EQ(world.Time().TargetFrameRate(), 300);
    // A control passes a plain number, and 0 selects Development.
    rig.hub->SetRunMode(0);
    EXPECT_EQ(rig.hub->Mode, GameCore::RunMode::Development);
}

TEST(GameCore, RunModeAndDeviceAreAuthoredByName) {
    const tw::TypeInfo* type = tw::TypeRegistry::Find("GameCore");
    ASSERT_NE(type, nullptr);
    // The least context a field reader needs: it resolves and binds nothing and keeps the latest
    // failure message for the test to inspect.
    struct NoRefs : tw::ReadContext {
        tw::Object* Resolve(std::string_view) override { return nullptr; }
        void Bind(tw::RefBase&, const tw::Object*) override {}
        void Fail(std::string message) override { failure = std::move(message); }
        std::string failure;
    } ctx;
    GameCore hub;
    EXPECT_TRUE(type->FindField("Mode")->read(hub, nlohmann::json("Testing"), ctx));
    EXPECT_EQ(hub.Mode, GameCore::RunMode::Testing);
    // "Debug" names no run mode, so the read returns false and reports a message containing the
    // rejected name.
    EXPECT_FALSE(type->FindField("Mode")->read(hub, nlohmann::json("Debug"), ctx));
    EXPECT_NE(ctx.failure.find("Debug"), std::string::npos);
}

}  // namespace
