/*
 * Checks which messages components get, and in which order, while nodes are activated, ticked and
 * destroyed, and that the single-result searches agree with the full ones. Each Probe appends
 * "tag.Message" to one list, reached through a global pointer that the fixture sets before a test
 * and clears after it. The lifecycle tests empty that list, act on the world and compare the whole
 * list, so an extra message fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/World.h"

using namespace tw;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string tag, uint8_t ticks = TickNone) : Component(ticks), tag_(std::move(tag)) {}

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) { g_calls->push_back(tag_ + "." + what); }
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Each test's World is a local, so it is gone, with the messages its end sends, before the
    // pointer is cleared here.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(SceneTest, MessagesFollowActivityAndDestruction) {
    World world;
    Scene& scene = world.CreateScene("s", 3);
    Node* root = scene.CreateRoot("root");
    Node* child = root->CreateChild("child");
    child->SetActive(false);
    // Added under an inactive node, so nothing is sent yet; its Awake waits until the node is
    // activated below.
    child->AddComponent<Probe>("c");
    root->AddComponent<Probe>("r");
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    calls.clear();
    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    calls.clear();
    world.Frame(0.016);
    // Start waits for a frame and follows the order of enabling: r was enabled when added, c only
    // on activation.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "c.Start"}));

    calls.clear();
    root->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "c.OnDisable"}));

    calls.clear();
    // The tree is already inactive, so its destruction owes OnDestroy alone and no second
    // OnDisable.
    world.Destroy(root);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Ref<Node> handle(root);
    world.Frame(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(handle) << "a handle to a destroyed node resolves to null";
}

// The single-result searches stop at their first match, which is the first of the full searches, in the
// same order over inactive subtrees, destroyed components and scenes.
TEST_F(SceneTest, TheFirstFoundIsTheFirstOfAllFound) {
    World world;
    Scene& first = world.CreateScene("first", 3);
    Scene& second = world.CreateScene("second", 4);
    Node* root = first.CreateRoot("root");
    Node* hidden = root->CreateChild("hidden");
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);
    Node* gone = root->CreateChild("gone");
    // Only the component goes; its node stays in the tree with no Probe, so a search from it
    // expects null in both passes.
    world.DestroyImmediate(gone->AddComponent<Probe>("gone"));
    Node* shown = root->CreateChild("shown");
    shown->CreateChild("deeper")->AddComponent<Probe>("deeper");
    second.CreateRoot("other")->AddComponent<Probe>("other");

    for (bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive ? "inactive included" : "active only");
        std::vector<Probe*> all;
        world.FindObjectsOfType(all, includeInactive);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(world.FindObjectOfType<Probe>(includeInactive), all.front());
        for (Node* node : {root, hidden, gone, shown}) {
            const std::vector<Probe*> below = node->GetComponentsInChildren<Probe>(includeInactive);
            EXPECT_EQ(node->GetComponentInChildren<Probe>(includeInactive),
                      below.empty() ? nullptr : below.front())
                << node->Name;
        }
        std::vector<Probe*> inSecond;
        second.GetComponentsInChildren(inSecond, includeInactive);
        EXPECT_EQ(second.GetComponentInChildren<Probe>(includeInactive), inSecond.front());
    }
    // Depth comes before breadth across scenes: "hidden" is left out as inactive and "gone" is
    // empty, so the match is the grandchild "deeper", ahead of "other" in the second scene.
    EXPECT_EQ(world.FindObjectOfType<Probe>(false), shown->Child(0)->GetComponent<Probe>());
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), hidden->GetComponent<Probe>());
}

TEST_F(SceneTest, TicksRunInLoopOrder) {
    World world;
    // Each frame counts as 0.02 s whatever Frame is given, which holds two fixed steps of 0.01 s:
    // hence two FixedUpdates before the one Update.
    world.Time().SetFixedDeltaTime(0.01f);
    world.Time().SetFixedFrameTime(0.02f);
    Node* n = world.CreateScene("s").CreateRoot("n");
    n->AddComponent<Probe>("p", TickUpdate | TickFixedUpdate | TickLateUpdate);
    calls.clear();
    world.Frame(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.FixedUpdate", "p.Update",
                                               "p.LateUpdate"}));
}

TEST_F(SceneTest, FrameTimeIsCapped) {
    World world;
    // Five seconds, as after a long stall, reach the game as a third of a second.
    world.Frame(5.0);
    EXPECT_FLOAT_EQ(world.Time().DeltaTime(), 1.0f / 3.0f);
}

}  // namespace
