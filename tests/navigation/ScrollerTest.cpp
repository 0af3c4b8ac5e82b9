/*
 * Feeds pointer events and 0.1 s frames to a level carousel and checks where its needle comes to
 * rest and which events it raises. The needle runs from 0 to 1 across evenly spaced grooves, one
 * for each level. A drag moves it directly; the release picks a target groove, and later frames
 * glide the needle there until the carousel is settled. A tap focuses a level only from that
 * settled state, so tests that need a resting carousel run frames first. The last test follows the
 * needle on to the anchors and the camera rig.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/CoreRig.h"
#include "level/LevelAnchorManager.h"
#include "navigation/Scroller.h"
#include "navigation/ScrollerTarget.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

using namespace tw::test::lifecycle;

namespace {

// The carousel over `levels` levels on the default 1080 x 1920 screen, with a 400 x 400 tap rectangle in
// the middle (x 340..740, y 760..1160), in the levels state, its frames driven by the core driver.
struct Carousel {
    explicit Carousel(int levels, int flickThreshold = 20) {
        world.Time().SetFixedFrameTime(0.1f);
        std::vector<int> indices;
        for (int i = 0; i < levels; ++i)
            indices.push_back(i + 3);
        rig.emplace(
            world,
            [&](SceneBuilder& b, tw::Node& root) {
                scroller = root.AddComponent<Scroller>();
                scroller->FlickThreshold = static_cast<float>(flickThreshold);
                scroller->_flickSpeed = 5.0f;
                scroller->GroovePadding = 0.05f;
                auto* tap = root.CreateChild("Tap")->AddComponent<tw::RectTransform>();
                tap->SizeDelta = {400.0f, 400.0f};
                b.Wire(scroller->_clickBounds, tap);
            },
            indices);
        rig->Run();
        // The state change comes before the subscriptions, so whatever it raises stays out of the
        // counters.
        rig->states->GoToLevels();
        scroller->NearestLevelHasChanged.Subscribe(this, [this](int n) { nearest.push_back(n); });
        scroller->Settled.Subscribe(this, [this] { ++settled; });
        scroller->Flicked.Subscribe(this, [this] { ++flicks; });
        scroller->FocusEvent.Subscribe(this, [this] { ++focuses; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0);
    }
    // Glides until the needle settles (at most 5 s of game time).
    void SettleDown() {
        for (int i = 0; i < 50 && !scroller->IsSettled(); ++i)
            world.Frame(0);
    }
    static tw::UiPointerEvent At(float x, float y, float dx = 0.0f) {
        tw::UiPointerEvent e;
        e.position = {x, y};
        e.delta = {dx, 0.0f};
        return e;
    }
    // Down at x, drags in `steps` equal moves to x + distance, up there.
    void Swipe(float x, float distance, int steps) {
        scroller->OnPointerDown(At(x, 960.0f));
        for (int i = 1; i <= steps; ++i)
            scroller->OnDrag(At(x + distance * static_cast<float>(i) / static_cast<float>(steps), 960.0f,
                                distance / static_cast<float>(steps)));
        scroller->OnPointerUp(At(x + distance, 960.0f));
    }

    tw::World world;
    std::optional<CoreRig> rig;
    Scroller* scroller = nullptr;
    std::vector<int> nearest;
    int settled = 0, flicks = 0, focuses = 0;
};

TEST(Scroller, GroovesAndCentredness) {
    Carousel two(2);
    EXPECT_EQ(two.scroller->Grooves, (std::vector<float>{0.0f, 1.0f}));

    Carousel three(3);
    three.scroller->Needle = 0.25f;  // midway between grooves 0 and 1
    EXPECT_EQ(three.scroller->NearestGroove(), 0) << "a tie goes to the lower level";
    three.scroller->OnPointerDown(Carousel::At(500, 960));  // dragging: the needle stays where it is put
    // A drag of zero distance puts the carousel into dragging without moving it. The needle is set
    // again afterwards, so the frame below sees exactly 0.25.
    three.scroller->OnDrag(Carousel::At(500, 960));
    three.scroller->Needle = 0.25f;
    three.Frames(1);
    // Centredness is 0 midway between two grooves and 1 on a groove. Three levels put the grooves
    // at 0, 0.5 and 1.
    EXPECT_FLOAT_EQ(three.scroller->AbsCentredness, 0.0f);
    three.scroller->Needle = 0.5f;
    three.Frames(1);
    EXPECT_FLOAT_EQ(three.scroller->AbsCentredness, 1.0f);
    // At 0.25 the tie keeps groove 0, which is no change; moving to 0.5 then reports groove 1
    // once.
    EXPECT_EQ(three.nearest, std::vector<int>{1});
}

TEST(Scroller, TheFirstFrameOnLevelZeroSettlesWithoutANearestLevelChange) {
    Carousel c(20);
    c.Frames(1);
    EXPECT_EQ(c.settled, 1);
    EXPECT_TRUE(c.nearest.empty());
    c.Frames(3);
    EXPECT_EQ(c.settled, 1) << "a settled carousel waits for the next drag";
}

TEST(Scroller, AFlickMovesOneLevelWhateverTheDragDistance) {
    Carousel c(20);
    // The needle starts a level carousel on groove 0, so there is nothing to glide to and the
    // first frame can settle at once.
    c.scroller->ForceToLevel(5);
    c.SettleDown();
    // Three screen widths to the left, the last move well past the threshold.
    c.Swipe(900.0f, -3240.0f, 10);
    EXPECT_EQ(c.scroller->TargetGroove(), 6);
    EXPECT_EQ(c.flicks, 1);
    EXPECT_GT(c.scroller->Needle, c.scroller->Grooves[7]) << "the drag itself went further";
    c.SettleDown();
    EXPECT_TRUE(c.scroller->IsSettled());
    // Settling stops within GroovePadding of the target rather than exactly on it: 0.05 of a
    // groove spacing of 1/19, about 0.0026.
    EXPECT_NEAR(c.scroller->Needle, c.scroller->Grooves[6], 0.05f * c.scroller->Grooves[1]);
    EXPECT_EQ(c.scroller->NearestGroove(), 6);
}

TEST(Scroller, ReleasesAtTheThresholdAndAtTheEnds) {
    struct Case {
        int start;
        float lastMove;  // pixels, in one drag event from x = 540
        int target;
        int flicks;
    };
    for (const Case& k : {Case{5, -20.0f, 5, 0},  // exactly the threshold: no flick, nearest groove
                          Case{5, 20.0f, 5, 0}, Case{5, 21.0f, 4, 1}, Case{5, -21.0f, 6, 1},
                          Case{0, 60.0f, 0, 1},        // flick past the first level: kept, still Flicked
                          Case{19, -60.0f, 19, 1}}) {  // and past the last
        Carousel c(20);
        c.scroller->ForceToLevel(k.start);
        c.SettleDown();
        // A single step makes the delta of the last event equal to the whole distance. The
        // comparison is strict: 20 pixels fall back to the nearest groove, 21 flick. A move to the
        // right lowers the level, hence 5 to 4.
        c.Swipe(540.0f, k.lastMove, 1);
        EXPECT_EQ(c.scroller->TargetGroove(), k.target) << k.start << " " << k.lastMove;
        EXPECT_EQ(c.flicks, k.flicks) << k.start << " " << k.lastMove;
    }
}

TEST(Scroller, EndStopsKeepTheNeedleAtItsPointerDownValue) {
    for (int end : {0, 19}) {
        Carousel c(20);
        c.scroller->ForceToLevel(end);
        const float before = c.scroller->Needle;
        c.scroller->OnPointerDown(Carousel::At(540, 960));
        // The drag pulls outwards at either end: to the right on level 0, to the left on level 19.
        // The needle must not leave the range 0 to 1.
        c.scroller->OnDrag(Carousel::At(end == 0 ? 900.0f : 100.0f, 960.0f));
        EXPECT_FLOAT_EQ(c.scroller->Needle, before) << end;
    }
    Carousel c(20);
    c.scroller->ForceToLevel(5);
    c.scroller->OnPointerDown(Carousel::At(540, 960));
    c.scroller->OnDrag(Carousel::At(540.0f + 1080.0f, 960.0f));  // one screen right, no camera rig
    // Without a camera rig, one screen width of 1080 pixels equals one groove, so the needle goes
    // from 5/19 to 4/19.
    EXPECT_NEAR(c.scroller->Needle, c.scroller->Grooves[4], 1e-5f) << "dragging right moves towards level 0";
}

TEST(Scroller, OnlyATapInsideTheRectangleOnASettledCarouselFocuses) {
    Carousel c(20);
    c.Frames(1);
    ASSERT_TRUE(c.scroller->IsSettled());
    // The tap rectangle spans x 340 to 740, so 100 misses it and 540 hits it; neither tap has a
    // drag event that could unsettle the carousel.
    c.Swipe(100.0f, 0.0f, 0);  // outside
    EXPECT_EQ(c.focuses, 0);
    c.Swipe(540.0f, 0.0f, 0);  // inside
    EXPECT_EQ(c.focuses, 1);
    EXPECT_TRUE(c.scroller->Focused);
    EXPECT_EQ(c.rig->states->CurrentState, c.rig->states->InGameState);
    c.scroller->Unfocus();
    EXPECT_EQ(c.rig->states->CurrentState, c.rig->states->LevelsState);

    c.scroller->SetTargetGroove(3);  // gliding
    c.Swipe(600.0f, 30.0f, 1);       // a drag unsettles, then the release is inside
    EXPECT_FALSE(c.scroller->IsSettled());
    // The release is inside the rectangle and has no drag, yet the carousel is still gliding, so
    // the count of focuses stays at 1.
    c.Swipe(540.0f, 0.0f, 0);
    EXPECT_EQ(c.focuses, 1);
    c.Frames(1);
    EXPECT_FALSE(c.scroller->Focused);
}

TEST(Scroller, TheCameraRigStandsOnTheAnchorOfTheNeedlesGroove) {
    tw::World world;
    world.Time().SetFixedFrameTime(0.1f);
    Scroller* scroller = nullptr;
    ScrollerTarget* target = nullptr;
    tw::Node* rigNode = nullptr;
    CoreRig core(world,
                 [&](SceneBuilder& b, tw::Node& root) {
                     scroller = root.AddComponent<Scroller>();
                     tw::Node* row = root.CreateChild("Row");
                     auto* anchors = root.CreateChild("Anchors")->AddComponent<LevelAnchorManager>();
                     anchors->AutoGenerate = true;
                     anchors->Spacing = 12.0f;
                     rigNode = root.CreateChild("Rig");
                     target = root.AddComponent<ScrollerTarget>();
                     b.Wire(anchors->Scroller, scroller);
                     b.Wire(anchors->Parent, row);
                     b.Wire(target->Scroller, scroller);
                     b.Wire(target->AnchorManager, anchors);
                     b.Wire(target->CamTransform, rigNode);
                     // The scroller and its target refer to each other, so both directions are
                     // wired.
                     b.Wire(scroller->ScrollerTarget, target);
                 },
                 {3, 4, 5, 6, 7});
    core.camera->Orthographic = true;
    core.camera->OrthographicSize = 6.0f;
    core.Run();
    core.states->GoToLevels();
    // Five levels leave four gaps of 12 units, 48 in all.
    EXPECT_FLOAT_EQ(target->TotalAnchorsWidth, 48.0f);
    // An orthographic size of 6 gives a view 12 units high and 12 * aspect wide. Divided by the
    // spacing of 12 that is the aspect itself, 0.5625 on a 1080 x 1920 screen.
    EXPECT_NEAR(target->WorldGrooveScaler, 12.0f * static_cast<float>(core.camera->Aspect()) / 12.0f, 1e-5f);
    scroller->ForceToLevel(3);
    // The frame carries the forced needle over to the rig node: groove 3 stands at 3 * 12 = 36.
    world.Frame(0);
    EXPECT_NEAR(rigNode->LocalPosition().x, 36.0f, 1e-4f);
}

}  // namespace
