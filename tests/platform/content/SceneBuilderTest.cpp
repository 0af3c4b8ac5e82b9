/*
 * Builds scenes from JSON written into the test's own folder and checks the resulting nodes,
 * components, references and assets. A scene is built detached and then attached to the world,
 * which is when its references resolve and its components on active nodes wake; the tests
 * therefore look at references after attaching. The prefab tests add shared prefab files and check
 * how instances, nested instances and overrides combine. Expected values repeat what the JSON
 * says, and components are often fetched by position, so the order in the JSON matters to the
 * checks.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "platform/content/SceneBuilder.h"
#include "platform/os/Log.h"
#include "platform/scene/Layers.h"

using namespace tw;

namespace {

class SceneBuilderTest : public ContentTest {
protected:
    // Builds a scene file detached, then attaches it.
    Scene* BuildAndAttach(std::string_view path) {
        // A failed build is recorded with its message but does not stop the test, so callers
        // assert on the returned pointer before using it.
        SceneBuild build = SceneBuilder::Build(Paths(), path, 7);
        EXPECT_TRUE(build.scene) << build.error;
        if (!build.scene) return nullptr;
        return &world.AttachScene(std::move(build.scene));
    }
};

// Compares each coordinate within 1e-5, because rotations built from degrees or a rounded
// quaternion such as 0.7071068 do not give exact results.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}

TEST_F(SceneBuilderTest, NodesComponentsFieldsAndReferences) {
    // The first Probe refers to a node and a component that come later in the text, so references
    // cannot be bound while the file is read from top to bottom. The empty second root shows the
    // defaults.
    Write("scenes/s.json", R"({ "nodes": [
      { "id": "arm", "layer": "Water", "tag": "Machine", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": [2, 2, 2],
        "components": [
          { "type": "Probe", "Mass": 0.02, "Kind": "Spin", "Target": { "ref": "tip" }, "Peer": { "ref": "second" },
            "Points": [{ "ref": "arm" }, { "ref": "tip" }] },
          { "type": "Probe", "id": "second", "enabled": false, "Count": 7, "Label": "b", "Offset": [0.5, 0, 0],
            "Flag": true, "Target": null } ],
        "children": [
          { "id": "tip", "name": "Tip", "active": false, "layer": 31,
            "rotation": { "quat": [0, 0, 0.7071068, 0.7071068] } } ] },
      { }
    ] })");
    // The counter is shared by all Probes and keeps its value between tests, so it is cleared
    // before anything can wake.
    Probe::Awakened = 0;
    SceneBuild build = SceneBuilder::Build(Paths(), "scenes/s.json", 7);
    ASSERT_TRUE(build.scene) << build.error;
    Scene& detached = *build.scene;
    EXPECT_EQ(detached.Name, "s");
    EXPECT_EQ(detached.BuildIndex, 7);
    EXPECT_EQ(detached.SourcePath, "scenes/s.json");
    ASSERT_EQ(detached.RootCount(), 2u);

    // These pointers are taken while the scene is detached and used again after attaching, which
    // moves ownership of the scene but keeps the same node and component objects.
    Node* arm = detached.Root(0);
    Node* tip = arm->Child(0);
    auto* first = static_cast<Probe*>(arm->ComponentAt(0));
    auto* second = static_cast<Probe*>(arm->ComponentAt(1));
    EXPECT_FALSE(first->Target) << "nothing is registered before the scene is attached";

    Scene& scene = world.AttachScene(std::move(build.scene));
    EXPECT_EQ(arm->Name, "arm") << "a node's name defaults to its id";
    EXPECT_EQ(arm->Layer(), Layers::NameToLayer("Water"));
    EXPECT_EQ(arm->Tag, "Machine");
    EXPECT_TRUE(Near(arm->LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(arm->LocalScale(), {2, 2, 2}));
    // Turning +z by 90 degrees about y gives +x; a wrong sign would give -x.
    EXPECT_TRUE(Near(arm->LocalRotation() * glm::vec3(0, 0, 1), {1, 0, 0})) << "Euler degrees about y";
    EXPECT_EQ(tip->Name, "Tip");
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(tip->Layer(), 31);
    // The quaternion is written x, y, z, w: a quarter turn about z, which takes +x to +y. Read
    // with w first, the same numbers would take +x to -x.
    EXPECT_TRUE(Near(tip->LocalRotation() * glm::vec3(1, 0, 0), {0, 1, 0}));

    Node* plain = scene.Root(1);
    // With neither name nor id to fall back on, the node is called "Node".
    EXPECT_EQ(plain->Name, "Node");
    EXPECT_EQ(plain->Layer(), 0);
    EXPECT_EQ(plain->Tag, "Untagged");
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_TRUE(Near(plain->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(plain->LocalScale(), {1, 1, 1}));

    EXPECT_EQ(first->Type(), TypeRegistry::Find("Probe"));
    EXPECT_FLOAT_EQ(first->Mass, 0.02f);
    EXPECT_EQ(first->Count, 3) << "a field not written keeps its C++ default";
    EXPECT_EQ(first->Label, "unset");
    EXPECT_EQ(first->Kind, Probe::Mode::Spin);
    EXPECT_EQ(first->Target.Get(), tip) << "references may point forwards";
    EXPECT_EQ(first->Peer.Get(), second) << "a component is referenced by its own id";
    ASSERT_EQ(first->Points.size(), 2u);
    EXPECT_EQ(first->Points[0].Get(), arm);
    EXPECT_EQ(first->Points[1].Get(), tip);
    EXPECT_TRUE(first->TargetBoundAtAwake) << "references are bound before Awake";

    EXPECT_FALSE(second->Enabled());
    // Being disabled does not hold back Awake; only the node's active state does. So both Probes
    // on the arm count towards the total of 2 below.
    EXPECT_TRUE(second->IsAwake());
    EXPECT_FALSE(second->IsActiveAndEnabled());
    EXPECT_EQ(second->Count, 7);
    EXPECT_EQ(second->Label, "b");
    EXPECT_TRUE(second->Flag);
    EXPECT_TRUE(Near(second->Offset, {0.5f, 0, 0}));
    EXPECT_FALSE(second->Target);
    EXPECT_EQ(Probe::Awakened, 2);
}

// Two prefabs for the tests below: a flipper whose parts refer to each other, and a machine that
// holds a flipper as "left" and already overrides its Gear.
class PrefabTest : public SceneBuilderTest {
protected:
    void SetUp() override {
        // Driver names the node "paddle", yet the field holds a component: a reference to a node
        // finds the component on it that fits the field.
        Write("prefabs/flipper.json", R"({ "nodes": [
          { "id": "base", "name": "Flipper",
            "components": [{ "type": "Gear", "Teeth": 20, "Driver": { "ref": "paddle" } }],
            "children": [
              { "id": "paddle", "components": [{ "type": "Probe", "id": "paddleProbe", "Mass": 2,
                                                  "Target": { "ref": "aim" } }] },
              { "id": "aim", "position": [0, 1, 0] } ] } ] })");
        Write("prefabs/machine.json", R"({ "nodes": [
          { "name": "Machine", "children": [
            { "prefab": "prefabs/flipper.json", "id": "left", "override": { "Gear": { "Teeth": 30 } } } ] } ] })");
    }
};

TEST_F(PrefabTest, InstancesOverridesAndInnerReferences) {
    // Override keys come in several forms here: a component id (paddleProbe), a node id (aim), a
    // type name (Probe), and a path of ids ending in a type (paddle/Probe or left/Gear). A type
    // name is looked for in the whole instance, since the Probe sits on the child and not on the
    // root.
    Write("scenes/s.json", R"({ "nodes": [
      { "prefab": "prefabs/flipper.json", "id": "f1", "position": [0.12, 0.25, 0],
        "override": { "paddleProbe": { "Mass": 0.004, "Peer": { "ref": "f2/paddleProbe" } },
                      "aim": { "position": [0, 2, 0] } } },
      { "prefab": "prefabs/flipper.json", "id": "f2", "name": "Second",
        "override": { "Probe": { "Label": "by type" }, "paddle/Probe": { "Count": 9, "enabled": false, "Target": null } } },
      { "prefab": "prefabs/flipper.json" },
      { "prefab": "prefabs/machine.json", "id": "m", "override": { "left/Gear": { "Teeth": 40 } },
        "components": [{ "type": "Probe", "Label": "extra" }], "children": [{ "id": "added" }] },
      { "id": "watcher",
        "components": [{ "type": "Probe", "Target": { "ref": "m/left/aim" }, "Peer": { "ref": "f1/paddleProbe" } }] }
    ] })");
    Scene* scene = BuildAndAttach("scenes/s.json");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->RootCount(), 5u);
    Node* f1 = scene->Root(0);
    Node* f2 = scene->Root(1);
    // Without an id, nothing in the scene can refer to this instance, but its inner references
    // must still bind.
    Node* anonymous = scene->Root(2);
    Node* m = scene->Root(3);
    // The paddle has no name in the prefab, so it is found by its id, which became its name.
    auto probeOf = [](Node* root) { return &Must(Must(root->Find("paddle")).GetComponent<Probe>()); };

    EXPECT_EQ(f1->Name, "f1") << "an instance is named by its id";
    EXPECT_EQ(f2->Name, "Second");
    EXPECT_EQ(anonymous->Name, "Flipper") << "an instance without id or name keeps the prefab's name";
    EXPECT_TRUE(Near(f1->LocalPosition(), {0.12f, 0.25f, 0}));
    EXPECT_TRUE(Near(f1->Find("aim")->LocalPosition(), {0, 2, 0}));
    // The second instance keeps the prefab's own position, so the first one's override has not
    // leaked into the shared prefab.
    EXPECT_TRUE(Near(f2->Find("aim")->LocalPosition(), {0, 1, 0}));

    // Each instance's inner references point into that instance.
    EXPECT_EQ(Must(f1->GetComponent<Gear>()).Driver.Get(), probeOf(f1));
    EXPECT_EQ(Must(f2->GetComponent<Gear>()).Driver.Get(), probeOf(f2));
    EXPECT_EQ(Must(anonymous->GetComponent<Gear>()).Driver.Get(), probeOf(anonymous));
    EXPECT_EQ(probeOf(f1)->Target.Get(), f1->Find("aim"));
    EXPECT_EQ(probeOf(anonymous)->Target.Get(), anonymous->Find("aim"));
    EXPECT_FALSE(probeOf(f2)->Target) << "null written over the prefab's reference clears it";

    EXPECT_FLOAT_EQ(probeOf(f1)->Mass, 0.004f);
    EXPECT_EQ(probeOf(f1)->Peer.Get(), probeOf(f2)) << "override values resolve ids in the scene";
    // An override changes just the fields it writes: f2 sets Label and Count, and Mass stays at
    // the prefab's 2.
    EXPECT_FLOAT_EQ(probeOf(f2)->Mass, 2.0f);
    EXPECT_EQ(probeOf(f2)->Label, "by type");
    EXPECT_EQ(probeOf(f2)->Count, 9);
    EXPECT_FALSE(probeOf(f2)->Enabled());
    EXPECT_EQ(probeOf(anonymous)->Label, "unset");

    Node* left = m->Find("left");
    ASSERT_TRUE(left);
    // Teeth is 20 in the flipper, 30 in the machine and 40 in the scene, applied from the inside
    // out.
    EXPECT_FLOAT_EQ(Must(left->GetComponent<Gear>()).Teeth, 40.0f)
        << "the outer override wins over the inner one";
    // Components and children written beside "prefab" are added to the instance's root, next to
    // what the prefab brings.
    EXPECT_EQ(Must(m->GetComponent<Probe>()).Label, "extra");
    EXPECT_TRUE(m->Find("added"));

    auto* watcher = &Must(scene->Root(4)->GetComponent<Probe>());
    EXPECT_EQ(watcher->Target.Get(), left->Find("aim")) << "nested inner ids: instance/instance/id";
    EXPECT_EQ(watcher->Peer.Get(), probeOf(f1));
}

TEST_F(PrefabTest, OverridesReachDerivedTypesAndNodes) {
    // Booster derives from Gear, and the override below addresses it as Gear.
    Write("prefabs/boosted.json", R"({ "nodes": [
      { "id": "root", "components": [{ "type": "Booster" }], "children": [{ "id": "arm" }] } ] })");
    Write("scenes/s.json", R"({ "nodes": [
      { "prefab": "prefabs/boosted.json", "id": "b",
        "override": { "Gear": { "Teeth": 5, "Boost": 7 }, "arm": { "name": "Arm", "active": false, "layer": 2 } } }
    ] })");
    Scene* scene = BuildAndAttach("scenes/s.json");
    ASSERT_TRUE(scene);
    auto* booster = &Must(scene->Root(0)->GetComponent<Booster>());
    EXPECT_FLOAT_EQ(booster->Teeth, 5.0f) << "a base type's name finds the derived component";
    // Boost is found although the key says Gear: the key only selects the component, and field
    // names are looked up on its actual type.
    EXPECT_FLOAT_EQ(booster->Boost, 7.0f);
    Node* arm = scene->Root(0)->Child(0);
    EXPECT_EQ(arm->Name, "Arm");
    EXPECT_FALSE(arm->ActiveSelf());
    EXPECT_EQ(arm->Layer(), 2);
}

TEST_F(SceneBuilderTest, AssetFieldsLoadEachFileOnceThroughItsKind) {
    Write("looks/red.txt", "red");
    // The second path differs only by a leading "./". It has to be normalised before the lookup,
    // or the same file would be loaded as two assets.
    Write("scenes/s.json", R"({ "nodes": [
      { "components": [{ "type": "Skin", "Look": "looks/red.txt" }, { "type": "Skin", "Look": "./looks/red.txt" },
                       { "type": "Skin" }] } ] })");
    Scene* scene = BuildAndAttach("scenes/s.json");
    ASSERT_TRUE(scene);
    Node* n = scene->Root(0);
    auto* a = static_cast<Skin*>(n->ComponentAt(0));
    auto* b = static_cast<Skin*>(n->ComponentAt(1));
    ASSERT_TRUE(a->Look);
    EXPECT_EQ(a->Look->text, "red");
    EXPECT_EQ(a->Look.Path(), "looks/red.txt");
    EXPECT_EQ(a->Look.Get(), b->Look.Get()) << "one file, one asset";
    // A field that is not written stays empty and is no error.
    EXPECT_FALSE(static_cast<Skin*>(n->ComponentAt(2))->Look);
}

}  // namespace
