/*
 * Puts the parts that follow the carousel into a booted core scene, sets the needle by hand, runs
 * a frame and checks the scale, position, rotation, opacity or texture offset that results. Ui
 * builds the scene with a chosen number of levels and adds the carousel before the test's own
 * components, so these can be wired to it. Dot colours and the cursor's step curve are not tied to
 * a frame: the tests call for them directly. The needle runs from 0 at the first level to 1 at the
 * last, which with three levels puts the grooves at 0, 0.5 and 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/CoreRig.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/DragBGTileOffset.h"
#include "navigation/LerpRectScale.h"
#include "navigation/LevelGauge.h"
#include "navigation/LevelMarkerCarousel.h"
#include "navigation/MoveAlongScroller.h"
#include "navigation/OpacityViaCentredness.h"
#include "navigation/PositionViaCentredness.h"
#include "navigation/RotateViaCentredness.h"
#include "navigation/ScaleViaCentredness.h"
#include "navigation/Scroller.h"
#include "navigation/ScrollerTargetRect.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "theming/MaterialGrabber.h"

using namespace tw::test::lifecycle;

namespace {

// A gauge that counts its marker refreshes, to see the state-change subscription reach an override.
class CountingGauge : public LevelGauge {
public:
    // Replaces the base class's refresh without calling it, so the notch scales checked below
    // cannot come from here.
    void UpdateMarkers() override { ++refreshes; }
    int refreshes = 0;
};

// For use inside `extra`: Ui has already added the carousel to the root when that callback runs.
Scroller* ScrollerOn(tw::Node& root) {
    return root.GetComponent<Scroller>();
}

// The core scene with a carousel over `levels` levels (wired into the hub) and whatever `extra` adds;
// booted, frames of 0.1 s. The carousel stays out of the levels state, so the needle stays where a test
// puts it.
struct Ui {
    // Level i gets build index i + 3, so three levels are 3, 4 and 5.
    explicit Ui(int levels, const std::function<void(SceneBuilder&, tw::Node&)>& extra = {}) {
        world.Time().SetFixedFrameTime(0.1f);
        std::vector<int> indices;
        for (int i = 0; i < levels; ++i)
            indices.push_back(i + 3);
        rig.emplace(
            world,
            [&](SceneBuilder& b, tw::Node& root) {
                scroller = root.AddComponent<Scroller>();
                b.Wire(root.GetComponent<GameCore>()->Scroller, scroller);
                // `extra` is empty by default, and calling an empty std::function throws.
                if (extra) extra(b, root);
            },
            indices);
        rig->Run();
    }
    void Frame() { world.Frame(0); }
    static tw::RectTransform* Rect(tw::Node& parent, const char* name, glm::vec2 at = {0, 0}) {
        auto* rect = parent.CreateChild(name)->AddComponent<tw::RectTransform>();
        rect->AnchoredPosition = at;
        return rect;
    }

    tw::World world;
    std::optional<CoreRig> rig;
    Scroller* scroller = nullptr;
};

TEST(LevelGauge, NotchesPulseWithTheNeedleInNeedleUnits) {
    std::vector<tw::RectTransform*> notches;
    CountingGauge* gauge = nullptr;
    Ui ui(3, [&](SceneBuilder& b, tw::Node& root) {
        gauge = root.AddComponent<CountingGauge>();
        // Sized before the loop, because each notch is wired into a slot that must already exist.
        gauge->Notches.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            notches.push_back(Ui::Rect(root, "Notch"));
            b.Wire(gauge->Notches[i], notches[i]);
        }
    });
    EXPECT_EQ(gauge->_grooveCount, 3);
    ui.scroller->Needle = 0.25f;
    ui.Frame();
    // Linear ease: 1 - |needle - groove| with grooves 0, 0.5, 1.
    for (auto [i, s] : {std::pair{0, 0.75f}, {1, 0.75f}, {2, 0.25f}})
        EXPECT_FLOAT_EQ(notches[static_cast<size_t>(i)]->GetNode()->LocalScale().x, s) << i;
    EXPECT_FLOAT_EQ(notches[2]->GetNode()->LocalScale().z, 0.25f) << "uniform";

    // Booting may have refreshed the markers already, so the change is counted from here.
    const int before = gauge->refreshes;
    ui.rig->states->GoToLevels();
    EXPECT_EQ(gauge->refreshes, before + 1) << "a state change refreshes the subclass's markers";
}

TEST(LevelMarkerCarousel, ApplyColorsGivesEachDotItsLevelColourOrTheDotColour) {
    std::vector<tw::Image*> dots;
    LevelMarkerCarousel* markers = nullptr;
    MaterialGrabber* grabber = nullptr;
    Ui ui(3, [&](SceneBuilder& b, tw::Node& root) {
        grabber = root.AddComponent<MaterialGrabber>();
        grabber->Manual = true;
        grabber->Colours = {tw::Color::Red, tw::Color::Green};  // one short: the last dot keeps its colour
        b.Wire(root.GetComponent<GameCore>()->MaterialGrabber, grabber);
        markers = root.AddComponent<LevelMarkerCarousel>();
        markers->Dots.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            dots.push_back(root.CreateChild("Dot")->AddComponent<tw::Image>());
            b.Wire(markers->Dots[i], dots[i]);
        }
        markers->DotColor = tw::Color(0.2f, 0.3f, 0.4f, 1.0f);
    });
    // The test wired the grabber into the hub only, so the markers must have fetched it from
    // there.
    EXPECT_EQ(markers->MaterialGrabber.Get(), grabber) << "taken from the hub";

    markers->ColorLink = true;
    markers->ApplyColors();
    EXPECT_EQ(dots[0]->Color, tw::Color::Red.ToVec4());
    EXPECT_EQ(dots[1]->Color, tw::Color::Green.ToVec4());
    // Colours has no entry for the third dot, so it keeps the white it was created with.
    EXPECT_EQ(dots[2]->Color, glm::vec4(1.0f));

    markers->ColorLink = false;
    markers->ApplyColors();
    for (tw::Image* dot : dots)
        EXPECT_EQ(dot->Color, markers->DotColor.ToVec4());

    markers->MaterialGrabber = nullptr;
    // A colour no dot has yet: had ApplyColors written anything, the first dot would now be blue.
    markers->DotColor = tw::Color::Blue;
    markers->ApplyColors();
    EXPECT_NE(dots[0]->Color, tw::Color::Blue.ToVec4()) << "no grabber: the dots are left alone";
}

// With three grooves the gap is 0.5. Step i rises to i x 0.5 and its key sits a quarter before
// that groove, so the cursor is already half way to the next dot when the needle is half way
// there. The first key stays at 0, as there is nothing before it.
TEST(MoveAlongScroller, MakeCurveClimbsInStepsCentredHalfAGapBeforeEachGroove) {
    MoveAlongScroller* mover = nullptr;
    tw::RectTransform *first = nullptr, *last = nullptr;
    Ui ui(3, [&](SceneBuilder& b, tw::Node& root) {
        first = Ui::Rect(root, "First", {-200, 50});
        last = Ui::Rect(root, "Last", {200, 50});
        mover = Ui::Rect(root, "Dot")->GetNode()->AddComponent<MoveAlongScroller>();
        b.Wire(mover->Scroller, ScrollerOn(root));
        b.Wire(mover->FirstDot, first);
        b.Wire(mover->LastDot, last);
    });
    // Capturing starts after the boot, so the counts cover this one call.
    tw::LogCapture log;
    mover->MakeCurve();
    EXPECT_EQ(log.Count("3 grooves"), 1u);
    // The log gives the keys before they are moved back by half a gap, which is why these times
    // differ from the expected curve. The closing full stop and space keep "0, 0" from also
    // matching a longer number such as "0, 0.5".
    for (const char* line :
         {"key 0 is 0, 0. ", "key 1 is 0.5, 0.5. ", "key 2 is 1, 1. ", "key 3 is 1.5, 1.5. "})
        EXPECT_EQ(log.Count(line), 1u) << line;
    const std::vector<tw::Keyframe> expected = {{0, 0}, {0.25f, 0.5f}, {0.75f, 1}, {1.25f, 1.5f}};
    EXPECT_EQ(mover->Stairs.Keys(), expected);

    // Between keys the curve eases; past the last marker it is held there.
    const tw::RectTransform* dot = mover->GetComponent<tw::RectTransform>();
    // The curve's value places the dot between -200 and 200. Needle 0.25 is on a key worth 0.5 and
    // gives 0; needle 0.5 is midway between the keys worth 0.5 and 1, so 0.75 gives 100; needle 1
    // yields 1.25, which is held at 1 and gives 200.
    for (auto [needle, x] : {std::pair{0.0f, -200.0f}, {0.25f, 0.0f}, {0.5f, 100.0f}, {1.0f, 200.0f}}) {
        ui.scroller->Needle = needle;
        ui.Frame();
        EXPECT_NEAR(dot->AnchoredPosition.x, x, 1e-3f) << needle;
        EXPECT_FLOAT_EQ(dot->AnchoredPosition.y, 50.0f);
    }
}

// One groove has no neighbour to measure a gap to, so the curve is a single key and reads 0
// wherever it is sampled. The end dots are left unwired: building the curve does not need them.
TEST(MoveAlongScroller, MakeCurveWithOneGrooveIsFlat) {
    MoveAlongScroller* mover = nullptr;
    Ui ui(1, [&](SceneBuilder& b, tw::Node& root) {
        mover = root.CreateChild("Dot")->AddComponent<MoveAlongScroller>();
        b.Wire(mover->Scroller, ScrollerOn(root));
    });
    tw::LogCapture log;
    mover->MakeCurve();
    EXPECT_EQ(log.Count("1 grooves"), 1u);
    ASSERT_EQ(mover->Stairs.Length(), 1u);
    EXPECT_EQ(mover->Stairs(0.7f), 0.0f);
}

TEST(ScrollerTargetRect, SlidesHalfACellPlusACellPerLevel) {
    ScrollerTargetRect* strip = nullptr;
    Ui ui(3, [&](SceneBuilder& b, tw::Node& root) {
        strip = Ui::Rect(root, "Strip", {10, 20})->GetNode()->AddComponent<ScrollerTargetRect>();
        // x and y differ in sign and size to show that each axis is scaled by itself; z has no
        // place in a 2D anchored position.
        strip->Axis = {-1, 0.5f, 7};
        strip->CellSize = 100.0f;
        strip->SpeedOffset = 2.0f;
        b.Wire(strip->Scroller, ScrollerOn(root));
    });
    ui.scroller->Needle = 0.5f;
    ui.Frame();
    // Half a cell is 50, and needle 0.5 over three levels is one level further, another 100.
    EXPECT_FLOAT_EQ(strip->worldNeedle, 150.0f);
    const glm::vec2 at = strip->GetComponent<tw::RectTransform>()->AnchoredPosition;
    // 150 x SpeedOffset 2 is 300, taken times the axis and added to the authored position: -300 in
    // x and, with 0.5, 150 in y.
    EXPECT_FLOAT_EQ(at.x, 10.0f - 300.0f);
    EXPECT_FLOAT_EQ(at.y, 20.0f + 150.0f);
}

// Runs all the followers in one scene from the same inputs, each with its own settings, so that
// one frame checks them together. Some read the needle, some how centred a level is, and the
// opacity and the scale also depend on the camera's focus.
TEST(CentrednessFollowers, FollowTheNeedleAndTheFocus) {
    OpacityViaCentredness* opacity = nullptr;
    PositionViaCentredness* position = nullptr;
    RotateViaCentredness* rotate = nullptr;
    ScaleViaCentredness* scale = nullptr;
    LerpRectScale* strip = nullptr;
    DragBGTileOffset* tiles = nullptr;
    CameraFocusEase* focus = nullptr;
    Ui ui(3, [&](SceneBuilder& b, tw::Node& root) {
        focus = root.AddComponent<CameraFocusEase>();
        tw::Node* label = root.CreateChild("Label");
        label->AddComponent<tw::CanvasGroup>();
        opacity = label->AddComponent<OpacityViaCentredness>();
        b.Wire(opacity->GameCore, root.GetComponent<GameCore>());
        b.Wire(opacity->CamFocus, focus);
        // Ends at 0.5 and not at 1, so that with T at 1 the focus still leaves its mark on the
        // opacity: 0.5 centred x 0.5 eased is 0.25.
        opacity->FocusEase = tw::AnimationCurve::Linear(0, 0, 1, 0.5f);

        position = Ui::Rect(root, "Moving", {5, 5})->GetNode()->AddComponent<PositionViaCentredness>();
        position->Offset = {0, 40};
        b.Wire(position->Scroller, ScrollerOn(root));

        rotate = root.CreateChild("Wheel")->AddComponent<RotateViaCentredness>();
        rotate->Angle = 30.0f;
        rotate->Reverse = true;
        b.Wire(rotate->Scroller, ScrollerOn(root));

        scale = root.CreateChild("Badge")->AddComponent<ScaleViaCentredness>();
        scale->MinScale = glm::vec3(1.0f);
        scale->MaxScale = glm::vec3(3.0f);
        b.Wire(scale->Scroller, ScrollerOn(root));
        b.Wire(scale->CameraFocusEase, focus);

        strip = Ui::Rect(root, "Strip")->GetNode()->AddComponent<LerpRectScale>();
        strip->Ease = tw::AnimationCurve::Linear(0, 1, 1, 2);
        b.Wire(strip->Scroller, ScrollerOn(root));

        tw::Node* bg = root.CreateChild("Tiles");
        bg->AddComponent<tw::RawImage>()->UvRect = {0, 0, 4, 2};
        tiles = bg->AddComponent<DragBGTileOffset>();
        tiles->Sensitivity = 3.0f;
        b.Wire(tiles->Scroller, ScrollerOn(root));
    });
    EXPECT_EQ(scale->GetNode()->LocalScale(), glm::vec3(1.0f)) << "created at its minimum";

    ui.scroller->Needle = 0.25f;
    // Written by hand along with the needle: at 0.5 the moving rect gets half its offset, 5 + 20 =
    // 25, and the badge's scale lands midway between 1 and 3.
    ui.scroller->AbsCentredness = 0.5f;
    focus->T = 1.0f;  // the row: CameraFocusEase without a focuser keeps what it has
    ui.Frame();
    EXPECT_FLOAT_EQ(opacity->GetComponent<tw::CanvasGroup>()->Alpha, 0.5f * 0.5f);
    EXPECT_EQ(position->GetComponent<tw::RectTransform>()->AnchoredPosition, glm::vec2(5, 25));
    // 0.25 x 30 x -1 x 12 = -90 degrees about z.
    const glm::vec3 turned = rotate->GetNode()->LocalRotation() * glm::vec3(1, 0, 0);
    // A turn of -90 degrees about z carries the x axis onto negative y. Comparing a turned vector
    // avoids the two signs a quaternion can have for one rotation.
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y, -1.0f, 1e-5f);
    EXPECT_EQ(scale->GetNode()->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(strip->GetNode()->LocalScale(), glm::vec3(1.25f, 1.25f, 1.0f))
        << "z as it was: touches need it";
    // Only the x offset moves, by 0.25 x 3; the tiling of 4 by 2 must survive.
    EXPECT_EQ(tiles->GetComponent<tw::RawImage>()->UvRect, glm::vec4(0.75f, 0, 4, 2));

    // The needle and the centredness stay as they were, so the hint vanishing and the badge
    // shrinking to its minimum are due to the focus alone.
    focus->T = 0.0f;  // focused on a level
    ui.Frame();
    EXPECT_FLOAT_EQ(opacity->GetComponent<tw::CanvasGroup>()->Alpha, 0.0f);
    EXPECT_EQ(scale->GetNode()->LocalScale(), glm::vec3(1.0f));
}

}  // namespace
