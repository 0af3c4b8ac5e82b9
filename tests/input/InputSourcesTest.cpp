/*
 * Steps the finger-driven input sources by hand and checks the output they produce, then checks
 * the range mapper with plain calls. A templated rig puts one source, its power and a finger
 * checker on a single node of a private world. A test sets curves and speeds on the source, starts
 * it, then mixes taps and releases with fixed steps of 0.02 s and reads Output, so every expected
 * value is a step count turned into seconds and run through a speed and a curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "input/ButtonInputChecker.h"
#include "input/FingerPulse.h"
#include "input/FingerTimer.h"
#include "input/FixedInput.h"
#include "input/Remapper.h"
#include "level/Power.h"
#include "platform/scene/World.h"

namespace {

constexpr float kStep = 0.02f;

// A source driven as its level hub and tap manager drive it: Prepare/Activate once, taps and releases
// forwarded from the finger, one CommenceFixedUpdate per step.
template <class Source>
struct SourceRig {
    SourceRig() {
        tw::Node* n = world.CreateScene("level").CreateRoot("Objects");
        power = n->AddComponent<::Power>();
        power->Onness = 1.0f;
        power->On = true;
        finger = n->AddComponent<ButtonInputChecker>();
        source = n->AddComponent<Source>();
        source->Finger = finger;
        source->Power = power;
    }
    void Start() {
        source->Prepare();
        source->Activate();
    }
    void Tap() {
        // The finger's own state changes before the source is told, so a source that polls the
        // finger during the callback or in a later step finds what the callback announced.
        finger->Held = true;
        finger->None = false;
        source->OnTap();
    }
    void Release() {
        finger->Held = false;
        finger->None = true;
        source->OnRelease();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // No level hub runs here to supply the step length, so the rig writes it before each
            // step.
            source->DeltaTime = kStep;
            source->CommenceFixedUpdate();
        }
    }
    tw::World world;
    ::Power* power = nullptr;
    ButtonInputChecker* finger = nullptr;
    Source* source = nullptr;
};

TEST(FingerTimer, HoldFillsOneStepAtATimeToOneAndStays) {
    SourceRig<FingerTimer> r;
    r.Start();
    r.Steps(3);
    EXPECT_EQ(r.source->Output, 0.0f) << "before any touch it holds its initial output";
    r.Tap();
    r.Steps(1);
    EXPECT_NEAR(r.source->Output, kStep, 1e-6f);
    // 1 + 49 steps of 0.02 s make 1 s, a full fill at the default speed. The tolerance grows from
    // 1e-6 to 1e-5 because fifty additions gather rounding.
    r.Steps(49);
    EXPECT_NEAR(r.source->Output, 1.0f, 1e-5f);
    r.Steps(10);
    EXPECT_NEAR(r.source->Output, 1.0f, 1e-5f);
    r.Tap();  // at 1: nothing left to fill
    r.Steps(5);
    EXPECT_NEAR(r.source->Output, 1.0f, 1e-5f);
}

TEST(FingerTimer, ReleaseAtPointFourEmptiesInOneFifthSecondAlongTheWholeCurve) {
    SourceRig<FingerTimer> r;
    // At speed 2, emptying from 0.4 takes 0.4 / 2 = 0.2 s, or 10 steps. The whole ease is squeezed
    // into that time, so after 5 steps it stands at 0.5 and the output at 0.4 x 0.5 = 0.2.
    r.source->EmptySpeed = 2.0f;
    r.source->EmptyEase = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);
    r.Start();
    r.Tap();
    r.Steps(20);
    ASSERT_NEAR(r.source->Output, 0.4f, 1e-5f);
    r.Release();
    r.Steps(5);  // 0.1 s: half-way through the emptying, the ease-in-out is at half
    EXPECT_NEAR(r.source->Output, 0.2f, 1e-4f);
    r.Steps(5);
    EXPECT_NEAR(r.source->Output, 0.0f, 1e-5f);
}

TEST(FingerTimer, TapDuringEmptyingRefillsFromWhereItStands) {
    SourceRig<FingerTimer> r;
    r.Start();
    r.Tap();
    r.Steps(50);
    r.Release();
    // 15 steps are 0.3 s, which takes a full output down to 0.7 at the default emptying speed.
    r.Steps(15);
    ASSERT_NEAR(r.source->Output, 0.7f, 1e-4f);
    r.Tap();
    r.Steps(1);
    EXPECT_NEAR(r.source->Output, 0.7f + kStep, 1e-4f) << "no jump";
    r.Steps(14);
    EXPECT_NEAR(r.source->Output, 1.0f, 1e-4f) << "0.3 more in 0.3 s";
}

TEST(FingerTimer, LinkedEasesEmptyAlongTheFillCurveFromItsStart) {
    SourceRig<FingerTimer> r;
    // Rises fast then slowly: 0.8 at a quarter.
    r.source->FillEase = tw::AnimationCurve({{0.0f, 0.0f}, {0.25f, 0.8f}, {1.0f, 1.0f}});
    r.source->LinkedEases = true;
    r.Start();
    r.Tap();
    r.Steps(50);
    r.Release();
    r.Steps(13);  // a quarter (0.26 s) of the emptying
    // The emptying is one minus the fill curve read forwards: about 1 - 0.8 = 0.2 here. Playing
    // the fill backwards would read the curve near 0.74 and leave far more.
    const float expected = 1.0f - r.source->FillEase.Evaluate(0.26f);
    EXPECT_NEAR(r.source->Output, expected, 1e-3f);
}

TEST(FingerPulse, PulseRunsOnceAndIgnoresTapsMidPulseAndWritesNothingWithoutPower) {
    SourceRig<FingerPulse> r;
    r.source->Easing = tw::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    r.Start();
    r.Tap();
    r.Steps(3);  // progress 0.48
    EXPECT_NEAR(r.source->Output, r.source->Easing.Evaluate(0.48f), 1e-5f);
    r.Tap();     // ignored
    r.Steps(4);  // 0.64, 0.8, 0.96, 1.12
    // Seven steps of 0.16 give 1.12; the step that passes 1 is still a curve reading, and the
    // pulse ends on the step after it.
    EXPECT_NEAR(r.source->Output, r.source->Easing.Evaluate(1.12f), 1e-5f);
    r.Steps(1);  // ends: evaluated at 0
    EXPECT_NEAR(r.source->Output, 0.0f, 1e-6f);
    r.Steps(3);
    EXPECT_NEAR(r.source->Output, 0.0f, 1e-6f) << "no second pulse";

    // Three steps would bring a running pulse to 0.48, close to the peak of this curve, so an
    // output still at 0 shows that none started.
    r.power->On = false;
    r.Tap();
    r.Steps(3);
    EXPECT_NEAR(r.source->Output, 0.0f, 1e-6f);
}

TEST(FixedInput, OutputsThePowersOnness) {
    SourceRig<FixedInput> r;
    r.power->Onness = 0.5f;
    // This source takes its value in the frame update rather than in a fixed step, and needs no
    // tap.
    r.source->CommenceUpdate();
    EXPECT_EQ(r.source->Output, 0.5f);
}

TEST(Remapper, ClampsAndMapsAsContraptionsExpect) {
    // An input range of no width (2 to 2) gives the low end of the output range, 3, instead of
    // dividing by zero.
    EXPECT_EQ(Remapper::Remap(2, 2, 3, 7, 5), 3.0f);
    EXPECT_EQ(Remapper::Remap(0, 10, 0, 1, 15), 1.0f);
    EXPECT_EQ(Remapper::Remap(0, 10, 0, 1, -3), 0.0f);
    // The output range may fall: a quarter of the way from 1 to -1 is 1 - 0.25 x 2 = 0.5.
    EXPECT_FLOAT_EQ(Remapper::Remap(0, 10, 1, -1, 2.5f), 0.5f);
    EXPECT_FLOAT_EQ(Remapper::ZeroOneToNegOneOne(0.25f, -1, 1), -0.5f);
    EXPECT_FLOAT_EQ(Remapper::ZeroOneToNegOneOne(1.7f, -1, 1), 1.0f);
    // Despite the name, the target range is free: 2 + 0.5 x (6 - 2) = 4.
    EXPECT_FLOAT_EQ(Remapper::ZeroOneToNegOneOne(0.5f, 2, 6), 4.0f);
}

}  // namespace
