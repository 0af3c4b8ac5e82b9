/*
 * Checks how a row of level panels is made by copying one template panel, once per level, when the
 * manager's node is first enabled. The rig wires a core hub, a carousel and a level list to the
 * manager but leaves its node off, so a test can first change a field or run the boot. Enabling
 * the node then fills the strip, and the tests read the panels back as the strip's children, the
 * template being child 0.
 */
#include <gtest/gtest.h>

#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "level/LevelLoader.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LevelCanvas.h"
#include "ui/LevelCanvasManager.h"

namespace {

// A carousel of `levels` grooves, a strip holding the template panel (with its number label inside), and
// a manager on a switched-off node, so that each test decides when it is first enabled.
struct CardsRig {
    explicit CardsRig(int levels) {
        tw::Node* core = scene.CreateRoot("Core");
        hub = core->AddComponent<GameCore>();
        driver = core->AddComponent<CoreFunctionCaller>();
        driver->GameCore = hub;
        scroller = core->AddComponent<Scroller>();
        // Grooves are spread evenly from 0 to 1: four levels give 0, 1/3, 2/3 and 1. A single
        // level gets 0, which avoids dividing by zero.
        for (int i = 0; i < levels; ++i)
            scroller->Grooves.push_back(levels > 1 ? float(i) / float(levels - 1) : 0.0f);
        hub->Scroller = scroller;
        // The boot rebuilds the grooves from the level list.
        auto* loader = core->AddComponent<LevelLoader>();
        for (int i = 0; i < levels; ++i)
            loader->SceneIndices.push_back(i + 3);
        hub->LevelLoader = loader;
        tw::Node* stripNode = scene.CreateRoot("Strip");
        strip = stripNode->AddComponent<tw::RectTransform>();
        tw::Node* card = stripNode->CreateChild("Card");
        // A position away from zero shows that the spacing is added to the template's own place
        // and does not replace it.
        card->AddComponent<tw::RectTransform>()->AnchoredPosition = {10.0f, 5.0f};
        card->AddComponent<tw::Canvas>();
        panel = card->AddComponent<LevelCanvas>();
        label = card->CreateChild("Plate")->CreateChild("Number")->AddComponent<tw::Text>();
        managerNode = scene.CreateRoot("Maker");
        // Switched off before the manager is added, so that it cannot be enabled while its
        // references below are still unset.
        managerNode->SetActive(false);
        manager = managerNode->AddComponent<LevelCanvasManager>();
        manager->GameCore = hub;
        manager->ParentCanvas = strip;
        manager->LevelCanvas = panel;
        manager->Spacing = {300.0f, 0.0f};
        manager->NumberLabel = label;
    }
    // Relies on child order: 0 is the template and i is the copy for level i. The index must be
    // below the strip's child count.
    tw::Node& Panel(size_t i) const { return *strip->GetNode()->Child(i); }
    std::string Number(size_t i) const {
        return Panel(i).Find("Plate/Number")->GetComponent<tw::Text>()->Value;
    }

    tw::World world;
    // Initialised from world, so it must stay declared after it. The constructor body uses both.
    tw::Scene& scene = world.CreateScene("core");
    GameCore* hub = nullptr;
    CoreFunctionCaller* driver = nullptr;
    Scroller* scroller = nullptr;
    tw::RectTransform* strip = nullptr;
    LevelCanvas* panel = nullptr;
    tw::Text* label = nullptr;
    tw::Node* managerNode = nullptr;
    LevelCanvasManager* manager = nullptr;
};

TEST(LevelCanvasManager, OnePanelPerLevelSpacedAndNumberedMadeOnce) {
    CardsRig rig(4);
    rig.managerNode->SetActive(true);
    ASSERT_EQ(rig.strip->GetNode()->ChildCount(), 4u) << "the template and three copies";
    ASSERT_EQ(rig.manager->Canvases().size(), 4u);
    EXPECT_EQ(rig.manager->Canvases()[0].Get(), rig.panel);
    for (size_t i = 0; i < 4; ++i) {
        tw::Node& panel = rig.Panel(i);
        SCOPED_TRACE(panel.Name);
        EXPECT_EQ(rig.manager->Canvases()[i].Get(), panel.GetComponent<LevelCanvas>());
        // With the template at x = 10 and a spacing of 300, the panels stand at 10, 310, 610 and
        // 910, with y kept at 5.
        EXPECT_EQ(panel.GetComponent<tw::RectTransform>()->AnchoredPosition,
                  glm::vec2(10.0f + 300.0f * float(i), 5.0f));
        EXPECT_EQ(rig.Number(i), std::to_string(i + 1));
        EXPECT_TRUE(panel.GetComponent<tw::Canvas>()) << "each panel is a canvas of its own";
    }
    EXPECT_EQ(rig.Panel(3).Name, "Card 4");

    rig.managerNode->SetActive(false);
    rig.managerNode->SetActive(true);
    EXPECT_EQ(rig.strip->GetNode()->ChildCount(), 4u) << "enabling again makes no more";
}

// Made after the boot, the copies start hidden as the template did: their PreInit ran.
TEST(LevelCanvasManager, CopiesMadeAfterTheBootRunTheirPanelPhases) {
    CardsRig rig(3);
    tw::LogCapture log;
    // The boot runs while only the template exists, so the copies made below cannot get their
    // phases from it.
    rig.driver->OnBootLoaded(nullptr);
    EXPECT_FALSE(rig.panel->GetComponent<tw::Canvas>()->Enabled());
    rig.managerNode->SetActive(true);
    ASSERT_EQ(rig.strip->GetNode()->ChildCount(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(rig.Panel(i).GetComponent<tw::Canvas>()->Enabled());
        EXPECT_EQ(rig.Panel(i).GetComponent<LevelCanvas>()->GameCore.Get(), rig.hub);
    }
    rig.world.Frame(0.0);
    // Three core objects and three panels make 6, so the late copies have joined the driver's list
    // too.
    EXPECT_EQ(rig.driver->CoreObjects().size(), 6u) << "hub, carousel, level list and three panels";
}

TEST(LevelCanvasManager, WithoutATemplateItSaysSoAndMakesNothing) {
    CardsRig rig(3);
    // ParentCanvas stays set: one missing reference is enough for the message.
    rig.manager->LevelCanvas = nullptr;
    tw::LogCapture log;
    rig.managerNode->SetActive(true);
    EXPECT_EQ(log.Count("<color=red>Assign LevelCanvas and ParentCanvas</color>"), 1u);
    EXPECT_EQ(rig.strip->GetNode()->ChildCount(), 1u);
}

}  // namespace
