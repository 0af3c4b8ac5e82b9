/*
 * Tests the components that fit the core scene to the device: canvas scaling, the choice between
 * two cameras, removing a component on tablets, and the version label. The device tests set the
 * static screen size first and only then build a rig, since creating the driver already classifies
 * the screen. The canvas test reads its results straight after that, while the others boot the rig
 * first. Parameter tables supply the screen sizes together with the answers expected for them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AssignVersionNumber.h"
#include "core/CoreRig.h"
#include "core/DestroyOnTargetDevice.h"
#include "core/DeviceSwitcher.h"
#include "core/SetCanvasScale.h"
#include "platform/os/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"

using namespace tw::test::lifecycle;
using Device = GameCore::TypeOfDevice;

namespace {

// The screen adapters of the core scene, each on a screen of its own; the hub estimates 400 pixels per inch.
class ScreenAdapters : public ::testing::Test {
protected:
    // The screen is static and keeps its size after a test, so the usual phone size is put back
    // for whatever runs next.
    ~ScreenAdapters() override { tw::Screen::Set(1080, 1920, 400.0f); }
    tw::World world;
};

// Shared by two suites. The canvas test uses every field, while the removal test reads only the
// size and the device and ignores match.
struct ScaleCase {
    const char* name;
    int width, height;
    Device device;
    float match;  // 0 width, 1 height
};

class CanvasScaleTest : public ScreenAdapters, public ::testing::WithParamInterface<ScaleCase> {};

// Through the driver's creation, as in the game: both scalers fitted before anything else runs.
TEST_P(CanvasScaleTest, TheDriverFitsBothCanvasesToTheScreenClassWhenCreated) {
    const ScaleCase& c = GetParam();
    // Has to come before the rig: the canvases are fitted while it is being built, so a later
    // change of size would not be seen by this test.
    tw::Screen::Set(c.width, c.height, 400.0f);
    tw::CanvasScaler* scalers[2] = {};
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        auto* driver = root.GetComponent<CoreFunctionCaller>();
        // The driver has a separate field for each canvas. Taking their addresses lets one loop
        // wire both, and the test fails if the driver fits only one of them.
        tw::Ref<SetCanvasScale>* slots[2] = {&driver->SetCanvas1Scale, &driver->SetCanvas2Scale};
        for (int i = 0; i < 2; ++i) {
            tw::Node* canvas = root.CreateChild("Canvas" + std::to_string(i));
            scalers[i] = canvas->AddComponent<tw::CanvasScaler>();
            // 0.5 is neither of the expected values, 0 and 1, so a scaler that nobody has fitted
            // fails the check.
            scalers[i]->MatchWidthOrHeight = 0.5f;
            auto* fit = canvas->AddComponent<SetCanvasScale>();  // its hub left for the driver to give
            b.Wire(fit->Scaler, scalers[i]);
            b.Wire(*slots[i], fit);
        }
    });
    EXPECT_EQ(rig.hub->Device, c.device);
    EXPECT_EQ(scalers[0]->MatchWidthOrHeight, c.match);
    EXPECT_EQ(scalers[1]->MatchWidthOrHeight, c.match);
}

// Height over width is about 1.78 for the phone, 2.22 for the tall phone and 1.33 for the tablet.
// The last two both match on height, so only the device check tells them apart.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{"Phone16by9", 1080, 1920, Device::Iphone, 0.0f},
                                           ScaleCase{"TallPhone", 1440, 3200, Device::TallIphone, 1.0f},
                                           ScaleCase{"Tablet", 2048, 2732, Device::Ipad, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

struct CameraCase {
    int width;
    bool tablet;
};

class DeviceSwitcherTest : public ScreenAdapters, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(DeviceSwitcherTest, TheTabletCameraFromTwoThousandAndFortyEightPixelsOn) {
    tw::Screen::Set(GetParam().width, 2732, 264.0f);
    DeviceSwitcher* switcher = nullptr;
    tw::Node *phone = nullptr, *tablet = nullptr;
    tw::Canvas* canvas = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        switcher = root.CreateChild("DeviceSwitcher")->AddComponent<DeviceSwitcher>();
        phone = root.CreateChild("IphoneCamera");
        phone->AddComponent<tw::Camera>();
        tablet = root.CreateChild("IpadCamera");
        tablet->AddComponent<tw::Camera>();
        phone->SetActive(!GetParam().tablet);  // authored the wrong way round: the switcher decides
        tablet->SetActive(GetParam().tablet);
        canvas = root.CreateChild("MainCanvas")->AddComponent<tw::Canvas>();
        b.Wire(switcher->IphoneCamera, phone);
        b.Wire(switcher->IpadCamera, tablet);
        b.Wire(switcher->MainCanvas, canvas);
    });
    rig.Boot();
    const bool isTablet = GetParam().tablet;
    EXPECT_EQ(switcher->DeviceIsIpadPro, isTablet);
    EXPECT_EQ(tablet->ActiveSelf(), isTablet);
    EXPECT_EQ(phone->ActiveSelf(), !isTablet);
    // The same camera has to end up in both places, so that the canvas is tied to the camera whose
    // node is active.
    tw::Node* chosen = isTablet ? tablet : phone;
    EXPECT_EQ(switcher->ActiveCam.Get(), chosen->GetComponent<tw::Camera>());
    EXPECT_EQ(canvas->WorldCamera.Get(), chosen->GetComponent<tw::Camera>());
}

// One pixel either side of the limit, with the height fixed at 2732, pins the comparison: 2047
// still gives the phone camera and 2048 already gives the tablet's.
INSTANTIATE_TEST_SUITE_P(Widths, DeviceSwitcherTest,
                         ::testing::Values(CameraCase{2047, false}, CameraCase{2048, true}),
                         [](const auto& param) { return std::to_string(param.param.width); });

class DestroyOnTargetDeviceTest : public ScreenAdapters, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DestroyOnTargetDeviceTest, OnlyATabletScreenRemovesTheComponentAtTheEndOfTheFrameAndKeepsItsNode) {
    const ScaleCase& c = GetParam();
    tw::Screen::Set(c.width, c.height, 400.0f);
    CoreRig rig(world, [&](SceneBuilder&, tw::Node& root) {
        tw::Node* phoneOnly = root.CreateChild("PhoneOnly");
        phoneOnly->AddComponent<DestroyOnTargetDevice>();
        phoneOnly->CreateChild("Label");
    });
    // Referenced once the scene is attached.
    tw::Ref<DestroyOnTargetDevice> self = world.FindObjectOfType<DestroyOnTargetDevice>(true);
    // Taken before the boot, while everything still exists. A Ref tests false once its target has
    // been destroyed, and the checks at the end rely on that.
    tw::Ref<tw::Node> node = self->GetNode();
    tw::Ref<tw::Node> child = node->Child(0);
    rig.Boot();
    EXPECT_TRUE(self) << "the phases still see the whole scene";
    // The removal is deferred, so a frame has to finish before its effect can be seen.
    world.Frame(0.0);
    // Works both ways: on a tablet the component must be gone, and on the two phones it must still
    // be there. The node and its child survive in all three cases.
    EXPECT_EQ(!self, c.device == Device::Ipad);
    EXPECT_TRUE(node);
    EXPECT_TRUE(child);
}

INSTANTIATE_TEST_SUITE_P(Screens, DestroyOnTargetDeviceTest,
                         ::testing::Values(ScaleCase{"Phone16by9", 1080, 1920, Device::Iphone, 0.0f},
                                           ScaleCase{"TallPhone", 1440, 3200, Device::TallIphone, 1.0f},
                                           ScaleCase{"Tablet", 2048, 2732, Device::Ipad, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenAdapters, TheVersionLabelShowsTheReleaseVersion) {
    tw::Text* label = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        tw::Node* node = root.CreateChild("Version");
        label = node->AddComponent<tw::Text>();
        // Placeholder text that differs from a release version, so the final check passes only if
        // the component has written to the label.
        label->SetText("v?");
        b.Wire(node->AddComponent<AssignVersionNumber>()->_text, label);
    });
    rig.Boot();
    // The expected text is a compile-time macro, so the test need not be edited when the version
    // changes.
    EXPECT_EQ(label->GetText(), TW_PROJECT_VERSION);
}

}  // namespace
