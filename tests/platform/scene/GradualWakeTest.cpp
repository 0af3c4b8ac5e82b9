// Scenes that wake over several frames (World::AttachSceneGradually): the same messages in the same order
// as a scene attached at once, nothing started or ticked until the whole scene is awake, and unloads in
// the middle of a wake.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/World.h"

using namespace tw;

namespace {

using Calls = std::vector<std::string>;
Calls* g_wakeCalls = nullptr;

// Records its messages; runs `onAwake` once from its Awake, if set.
class Waker : public Component {
public:
    Waker(std::string tag, int order)
        : Component(TickUpdate | TickFixedUpdate), tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    std::function<void()> onAwake;

protected:
    void Awake() override {
        Record("Awake");
        if (auto hook = std::exchange(onAwake, {})) hook();
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) { g_wakeCalls->push_back(tag_ + "." + what); }
    std::string tag_;
    int order_;
};

constexpr World::WakeBudget kTwoAFrame{std::numeric_limits<double>::infinity(), 2};

class GradualWake : public ::testing::Test {
protected:
    // Six nodes with a Waker each, the last one first in execution order, the fourth inactive.
    static std::unique_ptr<Scene> Detached(std::vector<Waker*>* made = nullptr) {
        auto scene = std::make_unique<Scene>("level", 4);
        for (int i = 0; i < 6; ++i) {
            Node* n = scene->CreateRoot("n" + std::to_string(i));
            auto* w = n->AddComponent<Waker>("w" + std::to_string(i), i == 5 ? -1 : 0);
            if (i == 3) n->SetActive(false);
            if (made) made->push_back(w);
        }
        return scene;
    }
    Calls Take() { return std::exchange(calls, {}); }

    // Declared before the world, which still sends messages as it goes.
    Calls calls;
    bool hooked = (g_wakeCalls = &calls, true);
    World world;
};

TEST_F(GradualWake, GivesTheMessagesOfAnAttachAtOnceInTheSameOrderAndHoldsTheSceneUntilAwake) {
    Calls atOnce;
    {
        World other;
        other.AttachScene(Detached());
        for (int f = 0; f < 2; ++f)
            other.Frame(0);
        atOnce = Take();
    }
    Take();  // its unload
    ASSERT_EQ(atOnce.front(), "w5.Awake") << "execution order first";

    world.SetWakeBudget(kTwoAFrame);
    int done = 0;
    Scene& scene = world.AttachSceneGradually(Detached(), [&](bool awake) {
        EXPECT_TRUE(awake);
        ++done;
    });
    EXPECT_TRUE(Take().empty()) << "attached between frames: it starts waking in the next one";
    EXPECT_FALSE(scene.IsAwake());
    EXPECT_EQ(world.WakingCount(), 1u);

    Calls gradual;
    int frames = 0;
    for (; !scene.IsAwake(); ++frames) {
        world.Frame(0);
        const Calls frame = Take();
        gradual.insert(gradual.end(), frame.begin(), frame.end());
        if (scene.IsAwake()) break;  // that frame started and ticked it, as the attach frame does
        EXPECT_EQ(done, 0);
        EXPECT_EQ(frame.size(), 4u) << "two components a frame";
        for (const std::string& call : frame)
            EXPECT_TRUE(call.ends_with(".Awake") || call.ends_with(".OnEnable"))
                << call << " in frame " << frames << ": a held scene gets no Start and no ticks";
    }
    EXPECT_EQ(frames, 2) << "six components, two a frame (the inactive one counts, and stays asleep)";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.WakingCount(), 0u);
    world.Frame(0);
    Calls rest = Take();
    gradual.insert(gradual.end(), rest.begin(), rest.end());
    EXPECT_EQ(gradual, atOnce);
    EXPECT_EQ(done, 1) << "told once";
}

TEST_F(GradualWake, AComponentEnabledAgainWhileHeldIsTickedOnceAndAnActivatedNodeJoinsTheHold) {
    world.SetWakeBudget(kTwoAFrame);
    std::vector<Waker*> w;
    std::unique_ptr<Scene> detached = Detached(&w);
    Waker* first = w[0];
    Node* sleeper = w[3]->GetNode();
    w[1]->onAwake = [first, sleeper] {
        first->SetEnabled(false);
        first->SetEnabled(true);
        sleeper->SetActive(true);  // wakes it now, out of turn, and holds it with the rest
    };
    Scene& scene = world.AttachSceneGradually(std::move(detached));
    while (!scene.IsAwake())
        world.Frame(0);
    Take();
    world.Frame(0);
    const Calls frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "w0.Update"), 1) << "enabled twice, enlisted once";
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "w3.Update"), 1);
}

TEST_F(GradualWake, ASceneUnloadedBeforeItIsAwakeSendsItsWokenPartsAwayAndTheRestNothing) {
    world.SetWakeBudget(kTwoAFrame);
    std::vector<bool> told;
    Scene& scene = world.AttachSceneGradually(Detached(), [&](bool awake) { told.push_back(awake); });
    world.Frame(0);
    EXPECT_EQ(Take(), (Calls{"w5.Awake", "w5.OnEnable", "w0.Awake", "w0.OnEnable"}));
    world.UnloadScene(scene);
    EXPECT_EQ(Take(), (Calls{"w5.OnDisable", "w5.OnDestroy", "w0.OnDisable", "w0.OnDestroy"}));
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(world.WakingCount(), 0u);
    for (int f = 0; f < 3; ++f)
        world.Frame(0);
    EXPECT_TRUE(Take().empty()) << "the rest never wakes";

    // One of its own components unloads it from its Awake: the wake stops there, and the next scene wakes.
    std::vector<Waker*> w;
    std::unique_ptr<Scene> doomed = Detached(&w);
    Scene* doomedScene = doomed.get();
    w[1]->onAwake = [this, doomedScene] { world.UnloadScene(*doomedScene); };
    world.AttachSceneGradually(std::move(doomed), [&](bool awake) { told.push_back(awake); });
    Scene& next = world.AttachSceneGradually(Detached(), [&](bool awake) { told.push_back(awake); });
    while (!next.IsAwake())
        world.Frame(0);
    const Calls all = Take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "w2.Awake"), 1) << "only the second scene's";
    EXPECT_EQ(told, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(world.Scenes().size(), 2u);
}

TEST_F(GradualWake, APartKeptAcrossLoadsWhileHeldGoesOnWhenItsSceneIsUnloadedBeforeItIsAwake) {
    world.SetWakeBudget(kTwoAFrame);
    std::vector<Waker*> w;
    std::unique_ptr<Scene> detached = Detached(&w);
    Node* kept = w[0]->GetNode();
    w[1]->onAwake = [this, kept] { world.KeepAcrossLoads(*kept); };
    Scene& scene = world.AttachSceneGradually(std::move(detached));
    world.Frame(0);
    world.Frame(0);  // w1 woke and kept w0's node, still held
    world.UnloadScene(scene);
    Take();
    world.Frame(0);
    EXPECT_EQ(Take(), (Calls{"w0.Start", "w0.Update"}));
}

}  // namespace
