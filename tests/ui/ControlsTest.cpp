/*
 * Exercises the menu controls: setting switches and their backgrounds, the sliding switch, the
 * haptic grid, the secret button, the link button and a text helper. The Controls fixture supplies
 * a hub with the sound, haptic, music and state components. A test makes a control with Control,
 * fills in its fields, runs its phases with SetUp, then clicks the button and lets frames pass.
 * Time advances by a fixed 0.1 seconds a frame, so durations can be counted in frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/HapticPrompter.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"
#include "platform/os/WebBrowser.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempFolder.h"
#include "ui/DeleteNonUniqueCharacters.h"
#include "ui/FadeOutToggleColor.h"
#include "ui/FancyToggle.h"
#include "ui/HapticButton.h"
#include "ui/HapticButtonGrid.h"
#include "ui/SecretButton.h"
#include "ui/SettingToggle.h"
#include "ui/URLButton.h"

namespace {

// A hub with the keepers of the player's switches, and controls set up as the core phases would; the
// preferences go to a fresh folder.
class Controls : public ::testing::Test {
public:
    // The scene reference is bound from world, so world has to stay declared above scene.
    Controls() : scene(world.CreateScene("core")) {
        // The folder is chosen before the keepers run PreInit, so they start without stored
        // preferences and a test never sees another's switches.
        tw::Storage::Use(tw::StorageLocations::Resolve((temp / "data").string(), (temp / "cloud").string()));
        world.Time().SetFixedFrameTime(0.1f);
        tw::Node* core = scene.CreateRoot("Core");
        hub = core->AddComponent<GameCore>();
        hub->SoundPrompter = sounds = core->AddComponent<SoundPrompter>();
        hub->HapticPrompter = haptics = core->AddComponent<HapticPrompter>();
        hub->CoreMusicPlayer = music = core->AddComponent<MusicPlayer>();
        hub->StateController = states = core->AddComponent<StateController>();
        // All four are on the hub before the first PreInit runs, so none of them meets a
        // half-filled hub.
        for (CoreObject* o : std::initializer_list<CoreObject*>{sounds, haptics, music, states}) {
            o->GameCore = hub;
            o->PreInit();
        }
    }
    // Leaves the phases to SetUp so that the test can set fields in between. The button member is
    // overwritten each time, so a click goes to the control made last.
    template <class T>
    T* Control(const char* name) {
        tw::Node* node = scene.CreateRoot(name);
        button = node->AddComponent<tw::Button>();
        T* control = node->AddComponent<T>();
        control->GameCore = hub;
        return control;
    }
    // Takes an argument and so does not override gtest's own SetUp(); it runs only where a test
    // calls it, once the control's fields are filled.
    void SetUp(CoreObject* control) {
        control->PreInit();
        control->Init();
        control->Activate();
        control->Begin();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }

    tw::test::TempFolder temp;
    tw::World world;
    tw::Scene& scene;
    GameCore* hub = nullptr;
    SoundPrompter* sounds = nullptr;
    HapticPrompter* haptics = nullptr;
    MusicPlayer* music = nullptr;
    StateController* states = nullptr;
    tw::Button* button = nullptr;
};

// Each switch flips its keeper, shows its state, and is stored for the next launch; two taps go back.
TEST_F(Controls, ASettingSwitchFlipsShowsAndStoresItsSetting) {
    using BrassOwl::SaveLoad::SaveLoadManager;
    // One function reads the live keeper and the other the stored preference, so a switch that
    // changes only one of them fails.
    struct Case {
        SettingToggle::Type type;
        bool (*kept)(const Controls&);
        bool (*stored)();
    };
    const Case cases[] = {
        {SettingToggle::Type::Music, [](const Controls& c) { return c.music->IsEnabled; },
         SaveLoadManager::GetMusicState},
        {SettingToggle::Type::Sound, [](const Controls& c) { return c.sounds->IsEnabled; },
         SaveLoadManager::GetSoundsState},
        {SettingToggle::Type::Haptics, [](const Controls& c) { return c.haptics->IsEnabled; },
         SaveLoadManager::GetHapticsState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto* toggle = Control<SettingToggle>("Switch");
        toggle->Setting = c.type;
        // Both images share shape and icon and differ only in the slash, so that is what the
        // sprite checks below tell apart.
        toggle->OnImg.shape = toggle->OffImg.shape = tw::Sprite::Shape::Icon;
        toggle->OnImg.icon = toggle->OffImg.icon = tw::Sprite::Icon::Music;
        toggle->OffImg.slashed = true;
        auto* icon = scene.CreateRoot("Icon")->AddComponent<tw::Image>();
        toggle->Target = icon;
        SetUp(toggle);
        // With nothing stored yet each setting starts on, so the first click turns it off.
        EXPECT_TRUE(c.kept(*this));
        EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
        button->Click();
        EXPECT_FALSE(c.kept(*this));
        EXPECT_FALSE(c.stored());
        EXPECT_EQ(icon->Sprite, toggle->OffImg);
        EXPECT_FLOAT_EQ(icon->GetAlpha(), 0.4f);
        button->Click();
        EXPECT_TRUE(c.kept(*this));
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(icon->Sprite, toggle->OnImg);
        EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
    }
}

// The background of either kind of switch takes Clicked while the switch is on and Unclicked while off,
// whoever flips it.
TEST_F(Controls, ASwitchBackgroundShowsTheSwitchState) {
    const tw::Color on{0.9f, 0.6f, 0.2f, 1.0f}, off{0.2f, 0.2f, 0.3f, 1.0f};
    // Attaches the paint to the control's own node, which is its only link to the switch: no
    // reference is passed.
    auto colourOf = [&](CoreObject* control) {
        auto* paint = control->GetNode()->AddComponent<FadeOutToggleColor>();
        paint->Clicked = on;
        paint->Unclicked = off;
        SetUp(paint);
        return paint;
    };
    auto* setting = Control<SettingToggle>("Switch");
    setting->Setting = SettingToggle::Type::Music;
    SetUp(setting);
    // The image has to be on the node before the paint's phases run.
    auto* image = setting->GetNode()->AddComponent<tw::Image>();
    FadeOutToggleColor* paint = colourOf(setting);
    paint->CoreUpdate();
    EXPECT_EQ(image->Color, on.ToVec4());
    button->Click();
    paint->CoreUpdate();
    EXPECT_EQ(image->Color, off.ToVec4());
    // Sets the keeper directly, without a click, so the paint must look at the state on each
    // update and not count taps.
    music->IsEnabled = true;  // flipped elsewhere (a restart, the pad)
    paint->CoreUpdate();
    EXPECT_EQ(image->Color, on.ToVec4());

    auto* slider = Control<FancyToggle>("Slider");
    // This slider does not drive a setting, so it starts at Default, which is off.
    slider->Default = FancyToggle::Mode::Off;
    slider->Rail = scene.CreateRoot("Rail")->AddComponent<tw::RectTransform>();
    slider->Handle = scene.CreateRoot("Handle")->AddComponent<tw::RectTransform>();
    SetUp(slider);
    auto* track = slider->GetNode()->AddComponent<tw::Image>();
    FadeOutToggleColor* trackPaint = colourOf(slider);
    trackPaint->CoreUpdate();
    EXPECT_EQ(track->Color, off.ToVec4());
    button->Click();
    // Five frames are 0.5 seconds, enough for the slide to end; the switch does not count as on
    // before that.
    Frames(5);
    trackPaint->CoreUpdate();
    EXPECT_EQ(track->Color, on.ToVec4());

    // Without a switch on its node it shows off and does not fail.
    auto* bare = scene.CreateRoot("Bare");
    auto* bareImage = bare->AddComponent<tw::Image>();
    auto* barePaint = bare->AddComponent<FadeOutToggleColor>();
    barePaint->Unclicked = off;
    SetUp(barePaint);
    barePaint->CoreUpdate();
    EXPECT_EQ(bareImage->Color, off.ToVec4());
}

TEST_F(Controls, ASlidingSwitchIgnoresTapsDuringItsSlide) {
    auto* toggle = Control<FancyToggle>("Slider");
    toggle->Default = FancyToggle::Mode::Off;
    toggle->Rail = scene.CreateRoot("Rail")->AddComponent<tw::RectTransform>();
    // The rail's width is the handle's travel: x is 80 when on and 0 when off.
    toggle->Rail->SizeDelta = {80.0f, 10.0f};
    toggle->Handle = scene.CreateRoot("Handle")->AddComponent<tw::RectTransform>();
    auto* fill = scene.CreateRoot("Fill")->AddComponent<tw::Image>();
    toggle->Fill = fill;
    toggle->Easing = tw::AnimationCurve::Linear(0, 0, 1, 1);
    // From here the sound setting decides the starting side. It is on in a fresh folder, so
    // Default Off is overruled.
    toggle->DrivesSetting = true;
    toggle->Setting = SettingSwitches::Type::Sound;
    SetUp(toggle);
    EXPECT_TRUE(toggle->SwitchedOn()) << "a driven switch starts where its setting is, not at Default";
    EXPECT_TRUE(sounds->IsEnabled);
    EXPECT_FLOAT_EQ(toggle->Handle->AnchoredPosition.x, 80.0f);

    button->Click();
    // Two of the slide's five frames, which leaves the handle between its ends.
    Frames(2);
    EXPECT_FALSE(toggle->Pressable());
    const float midway = toggle->Handle->AnchoredPosition.x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 80.0f);
    button->Click();  // ignored
    // Completes the five frames. Had the second tap been obeyed or kept for later, the switch
    // would not be at rest on the off side now.
    Frames(3);
    EXPECT_TRUE(toggle->Pressable());
    EXPECT_FALSE(toggle->SwitchedOn());
    EXPECT_FLOAT_EQ(toggle->Handle->AnchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(fill->GetAlpha(), 0.0f);
    EXPECT_FALSE(sounds->IsEnabled) << "the setting changes when the slide ends";
}

TEST_F(Controls, TheHapticGridSpreadsAmplitudeAcrossAndFrequencyDown) {
    tw::Node* grid = scene.CreateRoot("Grid");
    std::vector<HapticButton*> cells;
    for (int i = 0; i < 10; ++i)
        cells.push_back(grid->CreateChild("Cell")->AddComponent<HapticButton>());
    // Added after its cells because the values are handed out as the component is added: no phase
    // is run before the checks.
    grid->AddComponent<HapticButtonGrid>();
    const float amps[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 10; ++i) {
        // Five cells make a row: the column sets the amplitude and the row the frequency, both in
        // steps of 0.25. Cell 7 is column 2 of row 1, so it has amplitude 0.5 and frequency 0.25.
        EXPECT_FLOAT_EQ(cells[i]->Amp, amps[i % 5]) << i;
        EXPECT_FLOAT_EQ(cells[i]->Freq, i < 5 ? 0.0f : 0.25f) << i;
    }
    // A test button plays whatever the haptics switch says.
    haptics->Mute(true);
    cells[7]->GameCore = hub;
    tw::LogCapture log;
    cells[7]->DoThing();
    // Stops the test on an empty list, since back() on one is undefined.
    ASSERT_FALSE(tw::Haptics::Recorded().empty());
    EXPECT_EQ(tw::Haptics::Recorded().back().kind, tw::HapticRequest::Kind::Emphasis);
    EXPECT_FLOAT_EQ(tw::Haptics::Recorded().back().amplitude, 0.5f);
    EXPECT_EQ(log.Count("Playing haptic at 0.5 amp and 0.25 freq"), 1u);
}

TEST_F(Controls, ASecretButtonUnlocksOnlyOnEnoughTapsInsideItsWindow) {
    auto* secret = Control<BrassOwl::MenuUI::SecretButton>("Secret");
    secret->TapsNeeded = 3;
    secret->TimeLimit = 1.0f;
    SetUp(secret);
    tw::Ref<tw::Node> node = secret->GetNode();
    tw::LogCapture log;
    button->Click();
    button->Click();
    // Twelve frames are 1.2 seconds, past the limit of 1.0.
    Frames(12);  // the window closes and forgets the two taps
    EXPECT_EQ(secret->Counter, 0);
    button->Click();
    // Only 0.2 seconds pass between the first tap and the other two, so all three fall inside one
    // new window.
    Frames(2);
    button->Click();
    button->Click();
    EXPECT_EQ(log.Count("UNLOCKED!"), 1u);
    // The node's removal is looked for only after a frame has passed.
    Frames(1);
    EXPECT_FALSE(node) << "a plain secret button removes itself";
}

TEST(DeleteNonUniqueCharacters, KeepsTheFirstOfEachCharacterInOrder) {
    // The first a, the b and the c are kept; the second and last a are dropped.
    EXPECT_EQ(DeleteNonUniqueCharacters::RemoveDuplicates("aabca"), "abc");
    EXPECT_EQ(DeleteNonUniqueCharacters::RemoveDuplicates("çaçaç日日"), "ça日")
        << "whole characters, not bytes";
    EXPECT_EQ(DeleteNonUniqueCharacters::RemoveDuplicates(""), "");
}

TEST(URLButton, OnlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    // Stands in for the real browser and records what would have been opened.
    tw::WebBrowser::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    tw::LogCapture log;
    // Built on the stack without a node or hub; DoThing is called directly and needs only _url
    // here.
    URLButton button;
    for (const char* url : {"https://example.org/privacy", "HTTP://example.org", "file:///etc/passwd",
                            "javascript:alert(1)", "https://a b", "--help", ""}) {
        button._url = url;
        button.DoThing();
    }
    // The recorder refers to the local list, so it must be taken out before the test returns.
    tw::WebBrowser::SetOpener({});
    // Two of the seven pass: the scheme may be in capitals, but a space in the address is refused
    // even after https. The other five each log one warning.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org"}));
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Warning), 5u);
}

}  // namespace
