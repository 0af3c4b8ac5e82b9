#pragma once
#include <span>

#include "core/CoreObject.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {
class Camera;
}
class StateController;
class SceneCoreFinder;
class SceneCore;
class LevelLoader;
class InputChecker;
class GameStats;
class VictoryReporter;
class StarThresholdManager;
class Scroller;
class FocusOnLevel;
class SoundPrompter;
class HapticPrompter;
class TrackPlaylist;
class MusicPlayer;
class CoreListener;
class MaterialGrabber;
class TutorialTeacher;

// The hub of the core scene: one authored reference to each major global object, so that any core object
// reaches any other through its own GameCore field without searching; and the screen class.
class GameCore : public CoreObject {
public:
    // Run mode of the build (authored). Only Development changes behaviour: a first play skips the tutorial.
    enum class RunMode : int { Development = 0, Testing = 2, Release = 3 };
    // Screen class, read for layout: a narrow tall phone, a phone of about 16:9 or wider, a tablet.
    enum class TypeOfDevice : int { TallIphone = 0, Iphone = 1, Ipad = 2 };

    RunMode Mode = RunMode::Release;
    TypeOfDevice Device = TypeOfDevice::TallIphone;  // written only by CheckDevice
    bool LandscapeMode = false;                      // set by CheckDevice, never cleared

    // Wiring, authored in the core scene and never reassigned by code.
    tw::Ref<::StateController> StateController;
    tw::Ref<::SceneCoreFinder> SceneCoreFinder;
    tw::Ref<::LevelLoader> LevelLoader;
    tw::Ref<InputChecker> Finger;
    tw::Ref<tw::Camera> MainCamera;
    tw::Ref<::GameStats> GameStats;
    tw::Ref<::VictoryReporter> VictoryReporter;
    tw::Ref<::StarThresholdManager> StarThresholdManager;
    tw::Ref<::Scroller> Scroller;
    tw::Ref<FocusOnLevel> CamFocuser;
    tw::Ref<::SoundPrompter> SoundPrompter;
    tw::Ref<::HapticPrompter> HapticPrompter;
    tw::Ref<TrackPlaylist> Playlist;
    tw::Ref<MusicPlayer> CoreMusicPlayer;
    tw::Ref<::CoreListener> CoreListener;
    tw::Ref<::MaterialGrabber> MaterialGrabber;
    tw::Ref<::TutorialTeacher> TutorialTeacher;

    // The hub of the level in play, as the registry gives it; null when none is active or there is no
    // registry.
    ::SceneCore* ActiveSceneCore() const;
    // Classifies the screen from the main camera's aspect and the estimated diagonal; logs the outcome.
    void CheckDevice();
    // Diagonal in inches from the pixel size and the authored density, each side truncated to whole inches.
    float DeviceDiagonalSizeInInches() const;
    // For binding to a control; values that are not a RunMode are kept as given (only Development matters).
    void SetRunMode(int mode);

    static const char* DeviceName(TypeOfDevice device);
    static void Reflect(tw::TypeBuilder<GameCore>& type);

    friend std::span<const tw::EnumName<RunMode>> EnumNamesOf(RunMode);
    friend std::span<const tw::EnumName<TypeOfDevice>> EnumNamesOf(TypeOfDevice);

    // Pixels per inch used for the diagonal estimate (authored; must be positive, 0 gives a 0 diagonal).
    int _forcedDPI = 400;

protected:
    void Awake() override;
};
