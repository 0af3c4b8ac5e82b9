#include <gtest/gtest.h>

#include <vector>

#include "core/CoreRig.h"
#include "core/Startup.h"
#include "navigation/LevelMarkerCarousel.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "theming/AssignLevelColorToImage.h"
#include "theming/MaterialGrabber.h"
#include "theming/MaterialLightManager.h"
#include "theming/SceneMaterialBundle.h"

using namespace lifecycle_test;

namespace {

// Level materials as the content room gives them: definitions named by a path, shared by every user.
struct LevelMaterials {
    LevelMaterials() {
        for (tw::Color c : {tw::Color::Red, tw::Color::Green, tw::Color::Blue}) {
            auto& def = definitions.emplace_back(std::make_unique<tw::Material>());
            def->SetColor(tw::Material::LevelColorId, c.ToVec4());
            def->SetFloat(tw::Material::LightEffectId, 0.0f);  // unlit until the boot
        }
    }
    ~LevelMaterials() { tw::MaterialLibrary::Clear(); }
    tw::MaterialDef Named(size_t i) const {
        tw::MaterialDef desc;
        desc.asset =
            tw::AssetRef<tw::Material>("materials/level" + std::to_string(i) + ".json", definitions[i].get());
        return desc;
    }
    std::vector<std::unique_ptr<tw::Material>> definitions;
};

TEST(MaterialGrabber, TakesEachLevelsColourFromItsBaseMaterialUnlessManual) {
    LevelMaterials materials;
    tw::World world;
    MaterialGrabber *fromMaterials = nullptr, *manual = nullptr;
    CoreRig rig(world, [&](SceneBuilder&, tw::Node& root) {
        fromMaterials = root.AddComponent<MaterialGrabber>();
        manual = root.CreateChild("Manual")->AddComponent<MaterialGrabber>();
        for (size_t i = 0; i < 3; ++i) {
            fromMaterials->BaseColors.push_back(materials.Named(i));
            manual->BaseColors.push_back(materials.Named(i));
        }
        fromMaterials->Colours = {tw::Color::White};  // replaced
        manual->Manual = true;
        manual->Colours = {tw::Color::Black, tw::Color::White};  // kept, though shorter than BaseColors
    });
    rig.Run();
    EXPECT_EQ(fromMaterials->Colours,
              (std::vector<tw::Color>{tw::Color::Red, tw::Color::Green, tw::Color::Blue}));
    EXPECT_EQ(manual->Colours, (std::vector<tw::Color>{tw::Color::Black, tw::Color::White}));
    EXPECT_EQ(fromMaterials->BaseMaterial(1)->GetColor(tw::Material::LevelColorId),
              tw::Color::Green.ToVec4());
    EXPECT_EQ(fromMaterials->BaseMaterial(3), nullptr);
    EXPECT_EQ(fromMaterials->BaseMaterial(-1), nullptr);
}

// The boot's appearance step: the carousel dots take the level colours and every level is lit.
TEST(Startup, BootColoursTheDotsAndTurnsTheSceneLightsOn) {
    LevelMaterials materials;
    tw::World world;
    std::vector<tw::Image*> dots;
    MaterialLightManager* lights = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        auto* grabber = root.AddComponent<MaterialGrabber>();
        for (size_t i = 0; i < 3; ++i)
            grabber->BaseColors.push_back(materials.Named(i));
        b.Wire(root.GetComponent<GameCore>()->MaterialGrabber, grabber);
        auto* markers = root.AddComponent<LevelMarkerCarousel>();
        markers->ColorLink = true;
        markers->Dots.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            dots.push_back(root.CreateChild("Dot")->AddComponent<tw::Image>());
            b.Wire(markers->Dots[i], dots[i]);
        }
        lights = root.AddComponent<MaterialLightManager>();
        lights->Bundles.resize(2);
        for (size_t level = 0; level < 2; ++level) {
            auto* bundle = root.CreateChild("Bundle")->AddComponent<SceneMaterialBundle>();
            bundle->Materials = {materials.Named(level), materials.Named(2)};
            b.Wire(lights->Bundles[level], bundle);
        }
        auto* startup = root.AddComponent<Startup>();
        b.Wire(startup->LevelMarkerCarousel, markers);
        b.Wire(startup->MaterialLightManager, lights);
    });
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(i))->GetFloat("_SCENE_LIGHT_EFFECT"), 0.0f);
    tw::LogCapture log;
    rig.Run();
    EXPECT_EQ(log.Count("<color=red>Assign SceneDirector</color>"), 1u) << "no director in this rig";
    EXPECT_EQ(dots[0]->Color, tw::Color::Red.ToVec4());
    EXPECT_EQ(dots[2]->Color, tw::Color::Blue.ToVec4());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(i))->GetFloat("_SCENE_LIGHT_EFFECT"), 1.0f) << i;

    lights->ChangeBundleLights(*lights->Bundles[0], 0.25f);
    EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(0))->GetFloat("_SCENE_LIGHT_EFFECT"), 0.25f);
    EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(1))->GetFloat("_SCENE_LIGHT_EFFECT"), 1.0f);
}

TEST(AssignLevelColorToImage, PaintsTheImageInTheNearestLevelsColour) {
    tw::World world;
    Scroller* scroller = nullptr;
    tw::Image* image = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        scroller = root.AddComponent<Scroller>();
        auto* grabber = root.AddComponent<MaterialGrabber>();
        grabber->Manual = true;
        grabber->Colours = {tw::Color::Red, tw::Color::Green};
        image = root.CreateChild("Flag")->AddComponent<tw::Image>();
        auto* assign = root.AddComponent<AssignLevelColorToImage>();
        b.Wire(assign->Scroller, scroller);
        b.Wire(assign->Grabber, grabber);
        b.Wire(assign->_img, image);
    });
    rig.Run();
    scroller->NearestLevelHasChanged.Raise(1);
    EXPECT_EQ(image->Color, tw::Color::Green.ToVec4());
    scroller->NearestLevelHasChanged.Raise(2);  // no colour for it: kept
    EXPECT_EQ(image->Color, tw::Color::Green.ToVec4());
}

}  // namespace
