/*
 * Takes one panel with a canvas and a raycaster through PreInit, Show and Hide, and checks that
 * Active and both components switch together. The panel reaches its sounds through the hub, whose
 * SoundPrompter is a recorder, so the test reads back the names asked for. The last part repeats
 * PreInit and Show with sound off and the raycaster gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "platform/scene/World.h"
#include "ui/UICanvas.h"

namespace {

// Hears what a panel asks the sound prompter to play.
class RecordingPrompter : public SoundPrompter {
public:
    std::vector<std::string> played;
    using SoundPrompter::PlaySound;
    void PlaySound(const std::string& name) override { played.push_back(name); }
};

TEST(UICanvas, ShowAndHideSwitchTheCanvasAndItsRaycasterTogether) {
    tw::World world;
    tw::Scene& scene = world.CreateScene("core");
    tw::Node* hubNode = scene.CreateRoot("Hub");
    auto* hub = hubNode->AddComponent<GameCore>();
    auto* sounds = hubNode->AddComponent<RecordingPrompter>();
    hub->SoundPrompter = sounds;
    tw::Node* panel = scene.CreateRoot("Panel");
    auto* canvas = panel->AddComponent<tw::Canvas>();
    auto* raycaster = panel->AddComponent<tw::GraphicRaycaster>();
    auto* ui = panel->AddComponent<BrassOwl::MenuUI::UICanvas>();
    ui->GameCore = hub;
    ui->Audible = true;

    ui->PreInit();  // panels start hidden, silently
    EXPECT_FALSE(ui->Active);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(raycaster->Enabled());
    EXPECT_TRUE(sounds->played.empty());

    ui->Show();
    EXPECT_TRUE(ui->Active);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(raycaster->Enabled());
    ui->Hide();
    EXPECT_FALSE(ui->Active);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(raycaster->Enabled());
    // The whole list is compared, so a missing, doubled or swapped sound fails as well as a wrong
    // name.
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"event:/SFX/UI/MainMenu/MenuOpen",
                                                        "event:/SFX/UI/MainMenu/MenuClose"}));

    // A quiet panel, and one without a canvas of its own, switch what they have and play nothing.
    ui->Audible = false;
    // The pointer is not used after this; the checks below read the canvas and the recorded
    // sounds.
    world.DestroyImmediate(raycaster);
    ui->PreInit();
    ui->Show();
    EXPECT_TRUE(canvas->Enabled());
    // Still the two names from the audible Show and Hide above.
    EXPECT_EQ(sounds->played.size(), 2u);
}

}  // namespace
