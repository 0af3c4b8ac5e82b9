/*
 * Runs the colour, light, backdrop and anti-aliasing components in a small world and checks what
 * they leave on materials, images, the camera and the post-process layer. In the tests built on
 * CoreRig, the lambda adds components, sets their fields and wires them together; rig.Run() then
 * starts the scene, and the test raises an event, moves the needle or switches a state before it
 * looks at the result. LevelColourRamp is also tested directly, without a world. The material
 * library and ToggleAA's static settings outlive a world, so the tests that change them reset
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/CoreRig.h"
#include "core/Startup.h"
#include "core/StateController.h"
#include "navigation/LevelMarkerCarousel.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/scene/Node.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "support/TempFolder.h"
#include "theming/AssignLevelColorToImage.h"
#include "theming/ChangeDepthInSettings.h"
#include "theming/GradientManager.h"
#include "theming/LerpColor.h"
#include "theming/MaterialGrabber.h"
#include "theming/MaterialLightManager.h"
#include "theming/SceneMaterialBundle.h"
#include "ui/SettingSwitches.h"
#include "ui/ToggleAA.h"

using namespace tw::test::lifecycle;

namespace {

// Level materials as the content room gives them: definitions named by a path, shared by every user.
struct LevelMaterials {
    // The order red, green, blue is relied on: index i is level i in the tests. Each definition
    // sits behind a unique_ptr, so the raw pointers given out by Named stay good when the vector
    // grows.
    LevelMaterials() {
        for (tw::Color c : {tw::Color::Red, tw::Color::Green, tw::Color::Blue}) {
            auto& def = definitions.emplace_back(std::make_unique<tw::Material>());
            def->SetColor(tw::Material::LevelColorId, c.ToVec4());
            def->SetFloat(tw::Material::LightEffectId, 0.0f);  // unlit until the boot
        }
    }
    // The same paths come back in the next test, so the library is emptied here, while the
    // definitions still exist. Tests declare this struct before the world and the rig, which makes
    // it the last of them to be destroyed.
    ~LevelMaterials() { tw::MaterialLibrary::Clear(); }
    // Named(1) is "materials/level1.json" with the green definition behind it. The index is not
    // checked and must be below 3.
    tw::MaterialDef Named(size_t i) const {
        tw::MaterialDef desc;
        desc.asset =
            tw::AssetRef<tw::Material>("materials/level" + std::to_string(i) + ".json", definitions[i].get());
        return desc;
    }
    std::vector<std::unique_ptr<tw::Material>> definitions;
};

// Two grabbers get the same base materials and differ in Manual. Both start with colours that do
// not match the materials, so the result shows which list was replaced and which was left.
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
    // Three materials make 0 to 2 the valid indices; one past the end and a negative index both
    // give null.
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
        // The grabber is wired to the rig's GameCore. Neither the markers nor Startup get a
        // reference to it here.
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
            // Bundle 0 holds materials 0 and 2, bundle 1 holds 1 and 2. Two bundles thus reach all
            // three materials, and material 2 is shared by both.
            bundle->Materials = {materials.Named(level), materials.Named(2)};
            b.Wire(lights->Bundles[level], bundle);
        }
        auto* startup = root.AddComponent<Startup>();
        b.Wire(startup->LevelMarkerCarousel, markers);
        b.Wire(startup->MaterialLightManager, lights);
    });
    // Taken before the run, so that the 1.0 found afterwards can only come from the boot.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(i))->GetFloat("_SCENE_LIGHT_EFFECT"), 0.0f);
    tw::LogCapture log;
    rig.Run();
    EXPECT_EQ(log.Count("<color=red>Assign SceneDirector</color>"), 1u) << "no director in this rig";
    EXPECT_EQ(dots[0]->Color, tw::Color::Red.ToVec4());
    EXPECT_EQ(dots[2]->Color, tw::Color::Blue.ToVec4());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tw::MaterialLibrary::Get(materials.Named(i))->GetFloat("_SCENE_LIGHT_EFFECT"), 1.0f) << i;

    // Bundle 0 is dimmed alone. Material 1 belongs to bundle 1 only and must keep its 1.0;
    // material 2 sits in both bundles, so it could not tell them apart and is not looked at.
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
        // Two colours on purpose: level 1 is the last that has one, and level 2 is the first index
        // past the end.
        grabber->Colours = {tw::Color::Red, tw::Color::Green};
        image = root.CreateChild("Flag")->AddComponent<tw::Image>();
        auto* assign = root.AddComponent<AssignLevelColorToImage>();
        b.Wire(assign->Scroller, scroller);
        b.Wire(assign->Grabber, grabber);
        b.Wire(assign->_img, image);
    });
    rig.Run();
    // The event is raised by hand, so the test needs no scrolling to change the nearest level.
    scroller->NearestLevelHasChanged.Raise(1);
    EXPECT_EQ(image->Color, tw::Color::Green.ToVec4());
    scroller->NearestLevelHasChanged.Raise(2);  // no colour for it: kept
    EXPECT_EQ(image->Color, tw::Color::Green.ToVec4());
}

// The menus' colour follows the needle: three levels in red, green and blue on grooves 0, 0.5 and 1.
TEST(GradientManager, BlendsNeighbouringLevelsColoursAtTheNeedleAndHoldsTheEnds) {
    tw::World world;
    Scroller* scroller = nullptr;
    GradientManager* gradient = nullptr;
    LerpColor* opaque = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        scroller = root.AddComponent<Scroller>();
        gradient = root.CreateChild("Gradient")->AddComponent<GradientManager>();
        // The alphas fall 1, 0.5, 0 along the row, so a blend that leaves alpha out shows up.
        // LerpColor gets the same list and is expected to answer with alpha 1.
        gradient->ColoursA = {tw::Color(1, 0, 0, 1), tw::Color(0, 1, 0, 0.5f), tw::Color(0, 0, 1, 0)};
        b.Wire(gradient->LevelSwiper, scroller);
        opaque = root.CreateChild("Lerp")->AddComponent<LerpColor>();
        opaque->Colours = gradient->ColoursA;
        b.Wire(opaque->LevelSwiper, scroller);
    });
    rig.Run();
    scroller->Grooves = {0.0f, 0.5f, 1.0f};  // as the carousel's Init lays them for three levels
    // The grooves were set after the run, so a ramp built when the components first came up does
    // not have them. Switching both off and on builds it again; without this the cases below would
    // not test these grooves.
    for (tw::Component* c : {static_cast<tw::Component*>(gradient), static_cast<tw::Component*>(opaque)}) {
        c->SetEnabled(false);  // the ramp is built each time the component is enabled
        c->SetEnabled(true);
    }

    struct Case {
        float needle;
        tw::Color colour;  // GradientManager's, alpha included; LerpColor's is the same with alpha 1
    };
    // Needle 0.875 lies (0.875 - 0.5) / 0.5 = 0.75 of the way from green to blue: green 0.25, blue
    // 0.75, and alpha 0.5 * 0.25 + 0 * 0.75 = 0.125. The cases cover a blend in each gap, a groove
    // in the middle, the first groove and a needle beyond either end.
    const Case cases[] = {
        {0.25f, tw::Color(0.5f, 0.5f, 0, 0.75f)},  // half-way between red and green
        {0.5f, tw::Color(0, 1, 0, 0.5f)},          // on a groove: exactly that level's colour
        {0.875f, tw::Color(0, 0.25f, 0.75f, 0.125f)},
        {0.0f, tw::Color(1, 0, 0, 1)},
        {-0.2f, tw::Color(1, 0, 0, 1)},  // a row pulled past its first level holds the first colour
        {1.3f, tw::Color(0, 0, 1, 0)},   // and past its last, the last
    };
    for (const Case& c : cases) {
        // The needle is set first and then one frame runs, since the components take up the new
        // position in their update.
        scroller->Needle = c.needle;
        world.Frame(1.0 / 60.0);
        const tw::Color g = gradient->LerpedColor, l = opaque->LerpedColor;
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_NEAR(g.ToVec4()[ch], c.colour.ToVec4()[ch], 1e-5f)
                << "needle " << c.needle << " channel " << ch;
            EXPECT_NEAR(l.ToVec4()[ch], ch == 3 ? 1.0f : c.colour.ToVec4()[ch], 1e-5f)
                << "needle " << c.needle;
        }
    }
    // One key for each of the three levels.
    EXPECT_EQ(gradient->LowerGradient().Count(), 3u);
}

// An engine gradient holds 8 keys; the needle's ramp holds a full row of twelve levels.
TEST(GradientManager, TakesEveryLevelOfATwelveLevelRow) {
    // Red equals the groove position at each level, so the ramp should give back as red the
    // position it is asked for.
    std::vector<float> grooves;
    std::vector<tw::Color> colours;
    for (int i = 0; i < 12; ++i) {
        grooves.push_back(static_cast<float>(i) / 11.0f);
        colours.emplace_back(static_cast<float>(i) / 11.0f, 0.0f, 0.0f, 1.0f);
    }
    LevelColourRamp ramp;
    ramp.Build(grooves, colours, true);
    // The positions asked for lie beyond the eighth level at 7/11. A ramp cut off at eight keys
    // would hold about 0.636 there instead of 0.909, 0.955 and 1.
    EXPECT_FLOAT_EQ(ramp.Evaluate(10.0f / 11.0f).r, 10.0f / 11.0f);
    EXPECT_NEAR(ramp.Evaluate(10.5f / 11.0f).r, 10.5f / 11.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(1.0f).r, 1.0f);
}

TEST(ChangeDepthInSettings, TheSettingsStandOnASolidBackdropAndEveryOtherOverlayDrawsOverTheLevels) {
    tw::World world;
    ChangeDepthInSettings* backdrop = nullptr;
    CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
        backdrop = root.CreateChild("Backdrop")->AddComponent<ChangeDepthInSettings>();
        backdrop->Color = tw::Color(0.1f, 0.2f, 0.3f, 1.0f);
        b.Wire(backdrop->_state, root.GetComponent<StateController>());
        b.Wire(backdrop->_cam, root.GetComponentInChildren<tw::Camera>());
    });
    rig.Run();
    // Made after the run, so the count below takes in only what the state changes log.
    tw::LogCapture log;
    rig.states->ShowSettings();
    EXPECT_EQ(rig.camera->Clear, tw::Camera::ClearMode::SolidColor);
    EXPECT_EQ(rig.camera->BackgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(log.Count("SET TO SOLID COLOR"), 1u);
    rig.states->HideOverlays();
    EXPECT_EQ(rig.camera->Clear, tw::Camera::ClearMode::DepthOnly);
    // The settings are opened again first, so the camera stands on the solid colour when the panic
    // option comes. DepthOnly is then a real change and not left over from HideOverlays.
    rig.states->ShowSettings();
    rig.states->ShowPanicOption();
    EXPECT_EQ(rig.camera->Clear, tw::Camera::ClearMode::DepthOnly);
}

// The anti-aliasing and quality switches sit on the camera's post-process layer: on at a first start,
// turned by the settings, kept across a restart; samples on the command line decide the anti-aliasing
// at start but leave the quality alone; a software renderer starts at low quality.
TEST(ToggleAA, PutsTheStoredSwitchesOnThePostProcessLayerAndTheCommandLineDecidesAntiAliasingAtStart) {
    // Shared by the starts below: what one start stores here is what the next one finds, as after
    // a restart.
    tw::test::TempFolder temp;
    struct Start {
        bool antiAliasing, highQuality;
    };
    // Plays one whole run of the game: opens the storage, builds a fresh world, starts it and
    // reads the switches. `play` acts after that reading, so its changes show in the next start
    // and not in the value returned.
    auto start = [&](std::optional<int> samples, std::function<void(GameCore*)> play = {}) {
        tw::Storage::Use(tw::StorageLocations::Resolve((temp / "data").string(), (temp / "cloud").string()));
        // Must be set before the run, because the samples count at start.
        ToggleAA::CommandLineSamples = samples;
        tw::World world;
        tw::PostProcessLayer* layer = nullptr;
        CoreRig rig(world, [&](SceneBuilder& b, tw::Node& root) {
            // On the cameras' parent, as in the core scene.
            layer = root.GetComponentInChildren<tw::Camera>()
                        ->GetNode()
                        ->Parent()
                        ->AddComponent<tw::PostProcessLayer>();
            b.Wire(root.CreateChild("AA")->AddComponent<ToggleAA>()->PP, layer);
        });
        rig.Run();
        const Start seen{SettingSwitches::Get(rig.hub, SettingSwitches::Type::AntiAliasing),
                         SettingSwitches::Get(rig.hub, SettingSwitches::Type::HighQuality)};
        // The stored switches and the layer have to agree at each start, so the callers below need
        // to check the switches only.
        EXPECT_EQ(seen.antiAliasing, layer->AntiAliasing);
        EXPECT_EQ(seen.highQuality, layer->Quality == tw::PostProcessLayer::QualityLevel::High);
        if (play) play(rig.hub);
        // Writes the switches out before the next start opens the same folders.
        tw::Storage::Current().Flush();
        ToggleAA::CommandLineSamples.reset();
        return seen;
    };
    // Nothing is stored yet, so both switches come up on. Both are then turned off for the next
    // start to find.
    const Start first = start(std::nullopt, [](GameCore* hub) {
        SettingSwitches::Set(hub, SettingSwitches::Type::AntiAliasing, false);
        SettingSwitches::Set(hub, SettingSwitches::Type::HighQuality, false);
    });
    EXPECT_TRUE(first.antiAliasing && first.highQuality);
    const Start restarted = start(std::nullopt);
    EXPECT_FALSE(restarted.antiAliasing || restarted.highQuality);
    // Both switches are stored as off. Four samples turn the anti-aliasing on for this run, and
    // the quality stays low as stored.
    const Start multisampled = start(4);
    EXPECT_TRUE(multisampled.antiAliasing);
    EXPECT_FALSE(multisampled.highQuality);
    // Reads the stored "off" first, then stores "on". The start with one sample below therefore
    // meets a stored value that disagrees with it.
    const Start stored = start(std::nullopt, [](GameCore* hub) {
        SettingSwitches::Set(hub, SettingSwitches::Type::AntiAliasing, true);
    });
    EXPECT_FALSE(stored.antiAliasing) << "--msaa 4 was for its run only";
    EXPECT_FALSE(start(1).antiAliasing) << "one sample given: off, whatever is stored";

    // A software renderer starts anti-aliased at low quality until the player chooses.
    std::filesystem::remove_all(temp.Path());
    // The folder was just emptied, so this is a first start again and no stored choice hides the
    // default. The flag is static and is set back right after the start, before the checks.
    ToggleAA::HighQualityAffordable = false;
    const Start software = start(std::nullopt);
    ToggleAA::HighQualityAffordable = true;
    EXPECT_TRUE(software.antiAliasing);
    EXPECT_FALSE(software.highQuality);
}

}  // namespace
