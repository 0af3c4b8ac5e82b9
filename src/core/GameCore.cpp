/*
 * Sets the frame-rate target, classifies the screen and exposes the hub's references to authoring.
 * CheckDevice weighs the main camera's aspect first and, for wider views, a diagonal estimated
 * from the pixel size and _forcedDPI, then leaves the result in Device and LandscapeMode for
 * others to read. The name tables serve reflection, through EnumNamesOf, and the log text, through
 * DeviceName.
 */
#include "core/GameCore.h"

#include <array>
#include <cmath>

#include "audio/CoreListener.h"
#include "audio/HapticPrompter.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "core/StateController.h"
#include "input/InputChecker.h"
#include "level/LevelLoader.h"
#include "level/SceneCoreFinder.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"
#include "theming/MaterialGrabber.h"
#include "tutorial/TutorialTeacher.h"

namespace {
// The enum's values have a gap (0, 2, 3), so a name must be matched by value: Testing is 2 but
// sits at index 1.
constexpr std::array<tw::EnumName<GameCore::RunMode>, 3> kRunModes{{
    {GameCore::RunMode::Development, "Development"},
    {GameCore::RunMode::Testing, "Testing"},
    {GameCore::RunMode::Release, "Release"},
}};
constexpr std::array<tw::EnumName<GameCore::TypeOfDevice>, 3> kDevices{{
    {GameCore::TypeOfDevice::TallIphone, "TallIphone"},
    {GameCore::TypeOfDevice::Iphone, "Iphone"},
    {GameCore::TypeOfDevice::Ipad, "Ipad"},
}};
constexpr float kTabletDiagonalInches = 6.5f;
// Width over height. 1125 x 2436 gives about 0.46 and counts as tall; 1080 x 1920 gives 0.5625,
// just over the limit, and does not.
constexpr double kTallPhoneMaxAspect = 0.56;
constexpr int kTargetFrameRate = 300;
}  // namespace

// The argument's value is ignored; its type alone picks the overload.
std::span<const tw::EnumName<GameCore::RunMode>> EnumNamesOf(GameCore::RunMode) {
    return kRunModes;
}
std::span<const tw::EnumName<GameCore::TypeOfDevice>> EnumNamesOf(GameCore::TypeOfDevice) {
    return kDevices;
}

void GameCore::Awake() {
    // Multi-touch stays off: the engine's input reports one pointer (the first touch), since one finger is
    // the whole game. Nothing per frame depends on a fixed frame time: every live object reads DeltaTime.
    if (tw::World* world = GetWorld()) world->Time().SetTargetFrameRate(kTargetFrameRate);
}

::SceneCore* GameCore::ActiveSceneCore() const {
    ::SceneCoreFinder* finder = SceneCoreFinder.Get();
    return finder ? finder->ActiveSceneCore() : nullptr;
}

void GameCore::CheckDevice() {
    if (tw::Screen::Width() > tw::Screen::Height()) LandscapeMode = true;
    double aspect;
    if (tw::Camera* camera = MainCamera.Get()) {
        aspect = camera->Aspect();
    } else {
        // Without the camera the whole screen is the view.
        tw::Log::Error("<color=red>Assign MainCamera</color>");
        // The casts come before the division, since whole-number division would turn a portrait
        // aspect into 0. A height of 0 gives 1.0, which leads on to the diagonal test.
        aspect = tw::Screen::Height() > 0
                     ? static_cast<double>(tw::Screen::Width()) / static_cast<double>(tw::Screen::Height())
                     : 1.0;
    }
    // Aspect goes first, so a narrow view is TallIphone whatever its diagonal. A landscape view
    // has an aspect above 1 and is therefore told apart by the diagonal alone.
    if (aspect > kTallPhoneMaxAspect)
        Device =
            DeviceDiagonalSizeInInches() > kTabletDiagonalInches ? TypeOfDevice::Ipad : TypeOfDevice::Iphone;
    else
        Device = TypeOfDevice::TallIphone;
    tw::Log::Debug(
        tw::Format("<color=white><b>Aspect: {0}, DPI: {1}, Landscape mode: {2}, Device: {3}?</b></color>",
                   aspect, _forcedDPI, LandscapeMode, DeviceName(Device)));
}

float GameCore::DeviceDiagonalSizeInInches() const {
    // Keeps the divisions below from dividing by zero. The 0 it returns is under the tablet limit,
    // so CheckDevice then settles on a phone class.
    if (_forcedDPI <= 0) return 0.0f;
    // The division is done in whole numbers before the cast. At 400 per inch, 1536 x 2048 gives
    // sides of 3 and 5 and a diagonal of about 5.83, a phone; 2048 x 2732 gives 5 and 6, about
    // 7.81, a tablet. The 6.5 limit is compared with this truncated figure, so a change to either
    // shifts the classes.
    const auto w = static_cast<float>(tw::Screen::Width() / _forcedDPI);
    const auto h = static_cast<float>(tw::Screen::Height() / _forcedDPI);
    return std::sqrt(h * h + w * w);
}

void GameCore::SetRunMode(int mode) {
    Mode = static_cast<RunMode>(mode);
}

const char* GameCore::DeviceName(TypeOfDevice device) {
    // A value outside the table gets the fallback text, never null, so the result can go straight
    // into a format call.
    for (const auto& d : kDevices)
        if (d.value == device) return d.name;
    return "Unknown";
}

// Required() applies to the field named just before it: here MainCamera and GameStats.
void GameCore::Reflect(tw::TypeBuilder<GameCore>& type) {
    type.Base<CoreObject>()
        .Field("Mode", &GameCore::Mode)
        .Field("Device", &GameCore::Device)
        .Field("LandscapeMode", &GameCore::LandscapeMode)
        .Field("StateController", &GameCore::StateController)
        .Field("SceneCoreFinder", &GameCore::SceneCoreFinder)
        .Field("LevelLoader", &GameCore::LevelLoader)
        .Field("Finger", &GameCore::Finger)
        .Field("MainCamera", &GameCore::MainCamera)
        .Required()
        .Field("GameStats", &GameCore::GameStats)
        .Required()
        .Field("VictoryReporter", &GameCore::VictoryReporter)
        .Field("StarThresholdManager", &GameCore::StarThresholdManager)
        .Field("Scroller", &GameCore::Scroller)
        .Field("CamFocuser", &GameCore::CamFocuser)
        .Field("SoundPrompter", &GameCore::SoundPrompter)
        .Field("HapticPrompter", &GameCore::HapticPrompter)
        .Field("Playlist", &GameCore::Playlist)
        .Field("CoreMusicPlayer", &GameCore::CoreMusicPlayer)
        .Field("CoreListener", &GameCore::CoreListener)
        .Field("MaterialGrabber", &GameCore::MaterialGrabber)
        .Field("TutorialTeacher", &GameCore::TutorialTeacher)
        .Field("_forcedDPI", &GameCore::_forcedDPI)
        .Method("CheckDevice", &GameCore::CheckDevice)
        .Method("SetRunMode", &GameCore::SetRunMode);
}

TW_REGISTER_COMPONENT(GameCore)
