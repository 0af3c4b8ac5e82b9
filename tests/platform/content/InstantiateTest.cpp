#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "platform/content/SceneBuilder.h"
#include "platform/reflect/Instantiate.h"

using namespace tw;

namespace {

class InstantiateTest : public ContentTest {
protected:
    // A panel with an inner tip and references inward, to itself and outward; a shelf to copy it onto.
    void SetUp() override {
        Write("scenes/s.json", R"({ "nodes": [
          { "id": "panel", "tag": "Machine", "position": [1, 2, 3], "scale": [2, 2, 2],
            "components": [
              { "type": "Probe", "id": "main", "Mass": 0.02, "Label": "copied", "Kind": "Spin",
                "Target": { "ref": "tip" }, "Peer": { "ref": "spare" },
                "Points": [{ "ref": "panel" }, { "ref": "outside" }, { "ref": "tip" }] },
              { "type": "Probe", "id": "spare", "enabled": false, "Target": { "ref": "outside" } },
              { "type": "Gear", "Driver": { "ref": "main" } } ],
            "children": [
              { "id": "tip", "position": [0, 0.5, 0] },
              { "id": "hidden", "active": false, "components": [ { "type": "Probe", "Target": { "ref": "panel" } } ] } ] },
          { "id": "outside" },
          { "id": "shelf" }
        ] })");
        SceneBuild build = SceneBuilder::Build(Paths(), "scenes/s.json", 0);
        ASSERT_TRUE(build.scene) << build.error;
        scene = &world.AttachScene(std::move(build.scene));
        panel = scene->Root(0);
        outside = scene->Root(1);
        shelf = scene->Root(2);
    }

    Scene* scene = nullptr;
    Node* panel = nullptr;
    Node* outside = nullptr;
    Node* shelf = nullptr;
};

TEST_F(InstantiateTest, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    Probe::Awakened = 0;
    Node& copy = Instantiate(*panel, *shelf);
    EXPECT_EQ(copy.Parent(), shelf);
    EXPECT_EQ(copy.GetScene(), scene);
    EXPECT_EQ(copy.Name, "panel");
    EXPECT_EQ(copy.Tag, "Machine");
    EXPECT_EQ(copy.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy.LocalScale(), glm::vec3(2, 2, 2));
    ASSERT_EQ(copy.ChildCount(), 2u);
    Node* tip = copy.Child(0);
    Node* hidden = copy.Child(1);
    EXPECT_EQ(tip->LocalPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_FALSE(hidden->ActiveSelf());

    ASSERT_EQ(copy.ComponentCount(), 3u);
    auto& main = Must(dynamic_cast<Probe*>(copy.ComponentAt(0)));
    auto& spare = Must(dynamic_cast<Probe*>(copy.ComponentAt(1)));
    auto& gear = Must(copy.GetComponent<Gear>());
    EXPECT_FLOAT_EQ(main.Mass, 0.02f);
    EXPECT_EQ(main.Label, "copied");
    EXPECT_EQ(main.Kind, Probe::Mode::Spin);
    EXPECT_EQ(main.Type(), TypeRegistry::Find("Probe"));
    EXPECT_EQ(main.Target.Get(), tip) << "a reference inside the subtree moves to the copy";
    EXPECT_EQ(main.Peer.Get(), &spare);
    EXPECT_EQ(gear.Driver.Get(), &main);
    ASSERT_EQ(main.Points.size(), 3u);
    EXPECT_EQ(main.Points[0].Get(), &copy);
    EXPECT_EQ(main.Points[1].Get(), outside) << "a reference outside the subtree is kept";
    EXPECT_EQ(main.Points[2].Get(), tip);
    EXPECT_EQ(spare.Target.Get(), outside);
    EXPECT_EQ(Must(hidden->GetComponent<Probe>()).Target.Get(), &copy);

    // The original is untouched.
    auto& original = Must(panel->GetComponent<Probe>());
    EXPECT_EQ(original.Target.Get(), panel->Child(0));
    EXPECT_EQ(original.Points[0].Get(), panel);
    EXPECT_EQ(panel->Parent(), nullptr);
}

TEST_F(InstantiateTest, TheCopyWakesAsALoadedSceneDoes) {
    Probe::Awakened = 0;
    Node& copy = Instantiate(*panel, *shelf);
    auto& main = Must(dynamic_cast<Probe*>(copy.ComponentAt(0)));
    auto& spare = Must(dynamic_cast<Probe*>(copy.ComponentAt(1)));
    auto& inner = Must(copy.Child(1)->GetComponent<Probe>());
    // Awake once for each component on an active node, enabled or not, after every reference is bound;
    // the disabled one stays off and the inactive node's waits for its node.
    EXPECT_EQ(Probe::Awakened, 2);
    EXPECT_TRUE(main.TargetBoundAtAwake);
    EXPECT_TRUE(main.IsActiveAndEnabled());
    EXPECT_FALSE(spare.Enabled());
    EXPECT_FALSE(spare.IsActiveAndEnabled());
    EXPECT_FALSE(inner.IsAwake());
    copy.Child(1)->SetActive(true);
    EXPECT_EQ(Probe::Awakened, 3);
    EXPECT_TRUE(inner.TargetBoundAtAwake);

    // Under an inactive parent nothing wakes until the parent does.
    Probe::Awakened = 0;
    shelf->SetActive(false);
    Node& asleep = Instantiate(*panel, *shelf);
    EXPECT_EQ(Probe::Awakened, 0);
    shelf->SetActive(true);
    EXPECT_EQ(Probe::Awakened, 2);

    // Copies are independent: destroying one leaves the original and the other copy whole.
    world.DestroyImmediate(&asleep);
    EXPECT_EQ(shelf->ChildCount(), 1u);
    EXPECT_EQ(main.Target.Get(), copy.Child(0));
    EXPECT_TRUE(panel->GetComponent<Probe>()->Target);

    // A copy of a copy is a copy of what it holds now.
    main.Label = "changed";
    Node& second = Instantiate(copy, *outside);
    EXPECT_EQ(Must(second.GetComponent<Probe>()).Label, "changed");
    EXPECT_EQ(Must(second.GetComponent<Probe>()).Target.Get(), second.Child(0));
}

}  // namespace
