// The scene room while the tree changes under it: handlers that destroy, enable, disable or add things
// in the middle of a message pass or a tick pass.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/World.h"

using namespace tw;

namespace {

// The list every Hooked writes to. It belongs to the running test's fixture, which points this at
// itself while it is being built.
std::vector<std::string>* g_structureCalls = nullptr;

// Records every message and runs the hook set for it, once, if any.
class Hooked : public Component {
public:
    using Hook = std::function<void()>;
    explicit Hooked(std::string tag, uint8_t ticks = TickNone) : Component(ticks), tag_(std::move(tag)) {}
    // The key is the bare message name, without the tag. Setting a second hook for a message
    // replaces one that has not run yet.
    void On(const std::string& message, Hook hook) { hooks_[message] = std::move(hook); }

protected:
    void Awake() override { Message("Awake"); }
    void OnEnable() override { Message("OnEnable"); }
    void Start() override { Message("Start"); }
    void Update() override { Message("Update"); }
    void FixedUpdate() override { Message("FixedUpdate"); }
    void LateUpdate() override { Message("LateUpdate"); }
    void OnDisable() override { Message("OnDisable"); }
    void OnDestroy() override { Message("OnDestroy"); }

private:
    void Message(const std::string& what) {
        g_structureCalls->push_back(tag_ + "." + what);
        auto it = hooks_.find(what);
        if (it == hooks_.end()) return;
        // The hook is moved to the stack and its entry erased before the call. It can then cause
        // the same message again without running twice, and it outlives the map if it destroys
        // this component.
        Hook hook = std::move(it->second);
        hooks_.erase(it);
        hook();  // may destroy this component: nothing of it is touched afterwards
    }
    std::string tag_;
    std::map<std::string, Hook> hooks_;
};

class StructureChange : public ::testing::Test {
protected:
    // The calls since the last look, then forgets them.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // Declared before the world, which still sends messages as it goes.
    std::vector<std::string> calls;
    // An initialiser used for its side effect: members are built in order of declaration, so the
    // pointer is set before the world and scene exist and could send anything.
    bool hooked = (g_structureCalls = &calls, true);
    World world;
    Scene& scene = world.CreateScene("s", 3);
};

using Calls = std::vector<std::string>;

TEST_F(StructureChange, ANodeDestroyedInItsOwnOnDisableGoesOnceAndItsSiblingsStay) {
    Node* root = scene.CreateRoot("root");
    Node* doomed = root->CreateChild("doomed");
    Node* sibling = root->CreateChild("sibling");
    auto* d = doomed->AddComponent<Hooked>("d");
    sibling->AddComponent<Hooked>("s");
    // The node is removed from its parent's children while the parent is still passing OnDisable
    // down to them.
    d->On("OnDisable", [&] { world.DestroyImmediate(doomed); });
    Ref<Node> doomedRef(doomed), siblingRef(sibling);
    Take();

    root->SetActive(false);
    // The destruction runs inside d's OnDisable, so it does not send that message again and goes
    // straight to OnDestroy. The sibling, now moved up in the list of children, is still reached.
    EXPECT_EQ(Take(), (Calls{"d.OnDisable", "d.OnDestroy", "s.OnDisable"}));
    EXPECT_FALSE(doomedRef);
    ASSERT_TRUE(siblingRef);
    EXPECT_EQ(root->ChildCount(), 1u);

    root->SetActive(true);
    world.Frame(0.016);
    // No frame ran before the sibling was disabled, so its first Start is still owed and comes
    // now.
    EXPECT_EQ(Take(), (Calls{"s.OnEnable", "s.Start"}));
}

TEST_F(StructureChange, DestroyingAnotherNodeInOnDisableDuringADestructionSendsItsMessagesOnce) {
    Node* a = scene.CreateRoot("a");
    Node* b = scene.CreateRoot("b");
    auto* ca = a->AddComponent<Hooked>("a");
    b->AddComponent<Hooked>("b");
    ca->On("OnDisable", [&] { world.DestroyImmediate(b); });
    Take();

    world.DestroyImmediate(a);
    // b's whole destruction nests inside a's OnDisable, so both its messages come before
    // a.OnDestroy.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "b.OnDisable", "b.OnDestroy", "a.OnDestroy"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(StructureChange, AStartThatEnablesOrAddsComponentsGetsTheirStartInTheSamePass) {
    Node* n = scene.CreateRoot("n");
    Node* late = scene.CreateRoot("late");
    late->SetActive(false);
    late->AddComponent<Hooked>("late");
    auto* first = n->AddComponent<Hooked>("first");
    // Both newcomers join while the Start pass is running. The pass must go on to them, in the
    // order they were enabled, instead of stopping at the count it began with.
    first->On("Start", [&] {
        late->SetActive(true);
        n->AddComponent<Hooked>("added");
    });
    Take();

    world.Frame(0.016);
    EXPECT_EQ(Take(), (Calls{"first.Start", "late.Awake", "late.OnEnable", "added.Awake", "added.OnEnable",
                             "late.Start", "added.Start"}));
    world.Frame(0.016);
    EXPECT_TRUE(Take().empty()) << "Start is sent once";
}

TEST_F(StructureChange, AComponentDisabledBeforeItsStartGetsItsStartWhenEnabledAgain) {
    Node* n = scene.CreateRoot("n");
    auto* c = n->AddComponent<Hooked>("c");
    // Disabled with its Start still pending: the next frame must neither send the Start nor forget
    // it. Had it been sent then, Take would have dropped it and the last list would lack it.
    c->SetEnabled(false);
    world.Frame(0.016);
    Take();
    c->SetEnabled(true);
    world.Frame(0.016);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable", "c.Start"}));
}

TEST_F(StructureChange, TickPassesSkipWhatAHandlerDisablesOrDestroysAndLeaveNewcomersToTheNextPass) {
    Node* n = scene.CreateRoot("n");
    auto* first = n->AddComponent<Hooked>("first", TickUpdate);
    auto* disabled = n->AddComponent<Hooked>("disabled", TickUpdate);
    Node* other = scene.CreateRoot("other");
    other->AddComponent<Hooked>("destroyed", TickUpdate);
    n->AddComponent<Hooked>("last", TickUpdate);
    // This frame uses up the Starts, so the next one shows ticks alone.
    world.Frame(0.016);
    Take();

    // From the first place in the pass, the hook takes out the two entries after it and adds one
    // at the end. "last" must still get its tick, and the newcomer must wait.
    first->On("Update", [&] {
        disabled->SetEnabled(false);
        world.DestroyImmediate(other);
        n->AddComponent<Hooked>("newcomer", TickUpdate);
    });
    world.Frame(0.016);
    EXPECT_EQ(Take(), (Calls{"first.Update", "disabled.OnDisable", "destroyed.OnDisable",
                             "destroyed.OnDestroy", "newcomer.Awake", "newcomer.OnEnable", "last.Update"}));

    world.Frame(0.016);
    EXPECT_EQ(Take(), (Calls{"newcomer.Start", "first.Update", "last.Update", "newcomer.Update"}))
        << "the pass's holes are gone and the newcomer ticks from the next frame";
}

TEST_F(StructureChange, AComponentThatDestroysItselfInUpdateIsNotTickedAgain) {
    Node* n = scene.CreateRoot("n");
    // It asks for LateUpdate as well, so a stale entry in that later pass of the same frame would
    // show up too.
    auto* self = n->AddComponent<Hooked>("self", TickUpdate | TickLateUpdate);
    n->AddComponent<Hooked>("next", TickUpdate);
    world.Frame(0.016);
    Take();
    self->On("Update", [&] { world.DestroyImmediate(self); });
    world.Frame(0.016);
    EXPECT_EQ(Take(), (Calls{"self.Update", "self.OnDisable", "self.OnDestroy", "next.Update"}));
    // The component found is "next", the only one left on the node.
    EXPECT_EQ(n->GetComponent<Hooked>()->IsActiveAndEnabled(), true);
}

TEST_F(StructureChange, DeferredDestructionQueuedByOnDestroyIsFlushedInTheSameFrame) {
    Node* a = scene.CreateRoot("a");
    Node* b = scene.CreateRoot("b");
    auto* ca = a->AddComponent<Hooked>("a");
    b->AddComponent<Hooked>("b");
    // The request for b arrives while the queue of destructions is being worked off, so the flush
    // has to continue until nothing is queued.
    ca->On("OnDestroy", [&] { world.Destroy(b); });
    Ref<Node> bRef(b);
    Take();

    world.Destroy(a);
    world.Destroy(a);  // a second request is ignored
    world.Frame(0.016);
    // The Starts come first because destruction waits for the end of the frame.
    EXPECT_EQ(Take(),
              (Calls{"a.Start", "b.Start", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
}

TEST_F(StructureChange, ACoroutineOfADestroyedComponentNeverResumes) {
    Node* n = scene.CreateRoot("n");
    auto* c = n->AddComponent<Hooked>("c");
    bool resumed = false;
    // The flag is passed as a parameter, not captured: the lambda object dies with this statement,
    // while the suspended routine may live on, and its captures would go with the lambda.
    c->StartCoroutine([](bool& flag) -> Routine {
        co_await NextFrame();
        flag = true;
    }(resumed));
    world.DestroyImmediate(n);
    world.Frame(0.016);
    world.Frame(0.016);
    EXPECT_FALSE(resumed);
}

}  // namespace
