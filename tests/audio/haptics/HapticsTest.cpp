/*
 * Checks how haptic calls become presets and clips, how the player's switch blocks them, and what
 * rumble reaches a pad. HapticPrompter and HapticLibrary make the requests, tw::Haptics records
 * them, and a FakePad set as the backend receives the rumble. Storage, record and backend are
 * shared by the whole process, so the fixture sets up the first two before a test and drops the
 * backend after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/HapticLibrary.h"
#include "audio/HapticPrompter.h"
#include "persistence/SaveLoadManager.h"
#include "platform/input/Gamepads.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace {

using tw::HapticPreset;
using Kind = tw::HapticRequest::Kind;

// A pad that records the rumble it is asked for.
struct FakePad : tw::Gamepads::Backend {
    std::vector<tw::Haptics::Rumble> rumbles;
    bool Rumble(float low, float high, uint32_t ms) override {
        rumbles.push_back({low, high, ms});
        return true;
    }
    int Connected() const override { return 1; }
};

class Haptics : public ::testing::Test {
protected:
    Haptics() {
        // Comes before the prompter, whose PreInit reads the stored switch from these folders.
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        tw::Haptics::ClearRecord();
        prompter = world.CreateScene("core").CreateRoot("Haptics")->AddComponent<HapticPrompter>();
    }
    // A test's pad is a local that is already gone here, so the backend must let go of its pointer
    // before the next test.
    ~Haptics() override { tw::Gamepads::SetBackend(nullptr); }
    // Keeps the order of the requests and leaves out those of other kinds, such as clips.
    std::vector<HapticPreset> Presets() const {
        std::vector<HapticPreset> out;
        for (const auto& r : tw::Haptics::Recorded())
            if (r.kind == Kind::Preset) out.push_back(r.preset);
        return out;
    }

    // Declared first, so the folder outlives the world and its components.
    tw::test::TempFolder temp;
    tw::World world;
    HapticPrompter* prompter = nullptr;
};

TEST_F(Haptics, ImpactPulseChoosesThePresetByAmplitude) {
    prompter->PreInit();
    ASSERT_TRUE(prompter->IsEnabled) << "on when never stored";
    // Values on both sides of each limit, which itself belongs to the weaker side: 0.96 gives
    // Selection, 0.95 and 0.71 SoftImpact, 0.7 and 0.11 LightImpact, 0.1 and 0 nothing. Seven
    // calls therefore leave five presets.
    for (float amp : {0.96f, 0.95f, 0.71f, 0.7f, 0.11f, 0.1f, 0.0f})
        prompter->PlayHaptic(amp, 0.3f);
    EXPECT_EQ(Presets(), (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::SoftImpact,
                                                    HapticPreset::SoftImpact, HapticPreset::LightImpact,
                                                    HapticPreset::LightImpact}));
    prompter->PlayLauncherImpact();
    prompter->PlayHeavyImpact();
    prompter->PlayButtonHaptic();
    // Held in one vector because Presets returns a new one per call, and both iterators below must
    // come from the same one. The last three entries are compared, as the earlier five are still
    // recorded.
    const auto all = Presets();
    EXPECT_EQ(std::vector<HapticPreset>(all.end() - 3, all.end()),
              (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::HeavyImpact,
                                         HapticPreset::Selection}));
}

TEST_F(Haptics, SwitchedOffNothingIsAskedForAndTheSwitchSurvivesARestart) {
    prompter->PreInit();
    prompter->Mute(true);
    prompter->PlayHaptic(1.0f, 1.0f);
    prompter->PlayLauncherImpact();
    prompter->PlayHeavyImpact();
    prompter->PlayButtonHaptic();
    EXPECT_TRUE(tw::Haptics::Recorded().empty());
    tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});  // a restart
    // Set against the stored value, so the false found after PreInit can only have come from
    // storage.
    prompter->IsEnabled = true;
    prompter->PreInit();
    EXPECT_FALSE(prompter->IsEnabled);
    EXPECT_FALSE(BrassOwl::SaveLoad::SaveLoadManager::GetHapticsState());
}

TEST_F(Haptics, PresetsFeelDistinctOnAPadAndNothingHappensWithoutOne) {
    // Played before a pad is set: the request is still recorded, but marked as not felt.
    tw::Haptics::PlayPreset(HapticPreset::HeavyImpact);
    ASSERT_EQ(tw::Haptics::Recorded().size(), 1u);
    EXPECT_FALSE(tw::Haptics::Recorded()[0].felt) << "no pad: silently nothing";
    FakePad pad;
    tw::Gamepads::SetBackend(&pad);
    const HapticPreset all[] = {HapticPreset::Selection,    HapticPreset::LightImpact,
                                HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
                                HapticPreset::RigidImpact,  HapticPreset::SoftImpact};
    for (HapticPreset p : all)
        tw::Haptics::PlayPreset(p);
    ASSERT_EQ(pad.rumbles.size(), 6u);
    // Compares every pair once, 15 for six presets. Two may share a strength or a length, but not
    // all three values.
    for (size_t i = 0; i < 6; ++i)
        for (size_t k = 0; k < i; ++k) {
            const auto& a = pad.rumbles[i];
            const auto& b = pad.rumbles[k];
            EXPECT_FALSE(a.low == b.low && a.high == b.high && a.milliseconds == b.milliseconds)
                << i << " vs " << k;
        }
    EXPECT_TRUE(tw::Haptics::Recorded().back().felt);
}

TEST_F(Haptics, LibraryClipPlaysItsSegmentsInTurnAndFallsBackWhenEmpty) {
    FakePad pad;
    tw::Gamepads::SetBackend(&pad);
    auto* library = world.CreateScene("dev").CreateRoot("Library")->AddComponent<HapticLibrary>();
    // A segment begins with its length in seconds, 0.05 arriving as 50 milliseconds, and ends with
    // the high strength, 0.5 in the second one.
    library->HapticItems.push_back({"buzz", {"buzz", {{0.05f, 1.0f, 0.0f}, {0.1f, 0.0f, 0.5f}}}});
    library->HapticItems.push_back({"empty", {"empty", {}}});
    tw::HapticsSystem system;
    world.AddSystem(&system);
    world.Time().SetFixedFrameTime(0.02f);
    library->PlayHapticClip(0);
    EXPECT_EQ(tw::Haptics::ClipFallback(), HapticPreset::LightImpact);
    // Ten frames of 0.02 s make 0.2 s, enough to pass both segments, which last 0.15 s together.
    for (int i = 0; i < 10; ++i)
        world.Frame(0.0);
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_EQ(pad.rumbles[0].milliseconds, 50u);
    EXPECT_EQ(pad.rumbles[1].high, 0.5f);
    // With no segments to step through, the fallback preset's rumble arrives at once, without a
    // frame being run.
    library->PlayHapticClip(1);
    ASSERT_EQ(pad.rumbles.size(), 3u);
    EXPECT_EQ(pad.rumbles[2].milliseconds, tw::Haptics::RumbleOf(HapticPreset::LightImpact).milliseconds);
    library->PlayHapticClip(5);  // no such clip: logged, nothing played
    EXPECT_EQ(pad.rumbles.size(), 3u);
    // The system is a local while the world belongs to the fixture, so it must be taken out before
    // it goes out of scope.
    world.RemoveSystem(&system);
}

}  // namespace
