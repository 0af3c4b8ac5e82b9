/*
 * Checks what happens when a body enters or leaves a trigger zone, and the parts built on that:
 * killing, teleporting, switching wall colliders and choosing spawn points. A TriggerZone passes
 * entries and exits both to reactors on its own node and to outside subscribers, and the tests
 * record the two routes separately. Nodes are built and wired before Start, which activates the
 * level; then the ball is moved through the zones frame by frame or a component is called
 * directly. Where a subscription is made relative to PlaceBall matters, because placing an absent
 * ball raises an event too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/ColliderController.h"
#include "level/KillZone.h"
#include "level/LevelZone.h"
#include "level/SpawnControls.h"
#include "level/SpawnPoint.h"
#include "level/Teleport.h"
#include "level/TriggerZone.h"
#include "level/ZoneChanger.h"
#include "platform/os/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "support/BallLevel.h"

namespace tw::test::ball {
namespace {

// A reactor that notes what it hears.
struct NotingReactor : TriggerReactor {
    std::vector<std::string> heard;
    void Entered() override { heard.push_back("entered"); }
    void Exited() override { heard.push_back("exited"); }
};

// Hears the zone through its public events, whereas NotingReactor is called as a reactor on the
// zone's node; the deactivation test relies on telling these two apart.
struct ZoneLog {
    std::vector<std::string> log;
    void Listen(TriggerZone& z) {
        z.TriggerEntered.Subscribe(this, [this] { log.push_back("entered"); });
        z.TriggerExited.Subscribe(this, [this] { log.push_back("exited"); });
    }
};

TEST(TriggerZones, BallPassingThroughReportsEntryAndExitOnceEach) {
    BallLevel l;
    // The zone spans x from 0.08 to 0.12, so a ball starting at 0 begins outside it and must cross
    // both faces.
    tw::Node* zoneNode = l.Box("Zone", {0.1f, 0.0f, 0.0f}, {0.04f, 0.04f, 0.04f});
    auto* zone = zoneNode->AddComponent<TriggerZone>();
    auto* reactor = zoneNode->AddComponent<NotingReactor>();
    l.ballRb->UseGravity = false;
    l.Start();
    EXPECT_TRUE(zoneNode->GetComponent<tw::BoxCollider>()->IsTrigger) << "made a trigger at activation";
    l.PlaceBall({0.0f, 0.0f, 0.0f});
    l.ballRb->SetVelocity({0.5f, 0.0f, 0.0f});
    // Sampled after every frame, because the flag is false again once the ball has passed and a
    // single check at the end would miss the visit.
    bool occupiedMidway = false;
    for (int i = 0; i < 25; ++i) {
        l.Frame();
        occupiedMidway |= zone->IsOccupied;
    }
    EXPECT_TRUE(occupiedMidway);
    EXPECT_FALSE(zone->IsOccupied);
    EXPECT_EQ(reactor->heard, (std::vector<std::string>{"entered", "exited"}));
    // Well past the far face at 0.12, so the exit came from passing through.
    EXPECT_GT(l.ballNode->Position().x, 0.2f);
}

TEST(TriggerZones, FirstOfTwoBodiesLeavingClearsTheFlag) {
    BallLevel l;
    tw::Node* zoneNode = l.Box("Zone", {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
    // IsOccupied is a plain flag, not a count of bodies: one exit clears it even while another
    // body is still inside.
    auto* zone = zoneNode->AddComponent<TriggerZone>();
    tw::Node* other = l.objects->CreateChild("Marble");
    auto* otherRb = other->AddComponent<tw::RigidBody>();
    otherRb->UseGravity = false;
    other->AddComponent<tw::SphereCollider>()->Radius = 0.005f;
    l.ballRb->UseGravity = false;
    l.Start();
    l.PlaceBall({0.02f, 0.0f, 0.0f});
    l.Frame(2);
    ASSERT_TRUE(zone->IsOccupied);
    otherRb->SetVelocity({0.0f, 1.0f, 0.0f});  // the marble leaves, the ball stays
    l.Frame(10);
    EXPECT_FALSE(zone->IsOccupied);
    // The ball has stayed at 0.02, inside the zone's half width of 0.05, so the cleared flag is
    // due to the marble alone.
    EXPECT_NEAR(l.ballNode->Position().x, 0.02f, 1e-4f);
}

TEST(TriggerZones, KillZoneKillsWhateverTheLayersLetIn) {
    BallLevel l;
    tw::Node* pit = l.Box("Pit", {0.0f, -0.2f, 0.0f}, {1.0f, 0.05f, 0.2f});
    pit->AddComponent<TriggerZone>();
    pit->AddComponent<KillZone>();
    l.Start();
    Counter dead;
    l.ball->IAmDead.Subscribe(&dead, &Counter::Hit);
    // No velocity is given: the ball falls from 0 to the pit, whose top is at -0.175.
    l.PlaceBall({0.0f, 0.0f, 0.0f});
    l.Seconds(0.5f);
    EXPECT_EQ(dead.count, 1);
    EXPECT_FALSE(l.ball->IsPresent);
}

TEST(TriggerZones, DeactivationWithTheZoneOccupiedExitsOnceForTheOtherListenersOnly) {
    BallLevel l;
    tw::Node* zoneNode = l.Box("Zone", {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
    auto* zone = zoneNode->AddComponent<TriggerZone>();
    auto* reactor = zoneNode->AddComponent<NotingReactor>();
    l.ballRb->UseGravity = false;
    l.Start();
    ZoneLog others;
    others.Listen(*zone);
    l.PlaceBall({0.0f, 0.0f, 0.0f});
    l.Frame(2);
    // The ball is still inside, so the exit comes from the deactivation itself. Outside
    // subscribers get it to balance their entry, while the reactor hears nothing more.
    l.hub->DeactivateLevel();
    EXPECT_FALSE(zone->IsOccupied);
    EXPECT_EQ(others.log, (std::vector<std::string>{"entered", "exited"}));
    EXPECT_EQ(reactor->heard, (std::vector<std::string>{"entered"}));
    zone->TriggerEntered.UnsubscribeAll(&others);  // the log goes before the level does
    zone->TriggerExited.UnsubscribeAll(&others);
}

TEST(TriggerZones, ReactorWithoutAZoneSaysSoAtEveryActivation) {
    BallLevel l;
    l.objects->CreateChild("Lonely")->AddComponent<KillZone>();
    // Capturing starts before Start because the first message is logged during it; the
    // reactivation below adds the second.
    tw::LogCapture log;
    l.Start();
    l.hub->DeactivateLevel();
    l.hub->ActivateLevel();
    EXPECT_EQ(log.Count("NO TRIGGER ASSIGNED"), 2u);
}

TEST(Teleports, WithoutDelayTheBallMovesAtOnceUprightAndAtRestWithoutBallEvents) {
    BallLevel l;
    tw::Node* port = l.Box("Port", {0.0f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f});
    port->AddComponent<TriggerZone>();
    auto* teleport = port->AddComponent<Teleport>();
    tw::Node* destination = l.objects->CreateChild("There");
    destination->SetPosition({0.5f, 0.3f, 0.0f});
    l.Wire(teleport->Destination, destination);
    l.ballRb->UseGravity = false;
    l.Start();
    l.PlaceBall({-0.1f, 0.0f, 0.0f});
    // One radian about z gives w = cos(0.5), about 0.88, so the check for w near 1 at the end
    // fails unless the teleport resets the rotation.
    l.ballNode->SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    l.Frame();
    std::vector<std::string> events;
    // Subscribed after PlaceBall, so the ball's own appearance is not recorded and an empty list
    // means the teleport raised neither event.
    l.ball->IAmGone.Subscribe(&events, [&] { events.push_back("gone"); });
    l.ball->IAmPresent.Subscribe(&events, [&] { events.push_back("present"); });
    l.ballRb->SetVelocity({1.0f, 0.0f, 0.0f});
    // The ball starts 0.1 from the port's centre at speed 1, so it needs less than a tenth of a
    // second to touch it.
    l.Frame(10);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(glm::distance(l.ballNode->Position(), destination->Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(l.ballRb->Velocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(l.ballNode->Rotation().w), 1.0f, 1e-5f);
}

TEST(Teleports, WithADelayTheBallGoesAndComesBackAtTheDestination) {
    BallLevel l;
    tw::Node* port = l.Box("Port", {0.0f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f});
    port->AddComponent<TriggerZone>();
    auto* teleport = port->AddComponent<Teleport>();
    teleport->Delay = 0.5f;
    tw::Node* destination = l.objects->CreateChild("There");
    destination->SetPosition({0.5f, 0.3f, 0.0f});
    l.Wire(teleport->Destination, destination);
    l.ballRb->UseGravity = false;
    l.Start();
    std::vector<std::pair<std::string, double>> events;
    l.ball->IAmGone.Subscribe(&events, [&] { events.push_back({"gone", l.world.Time().Time()}); });
    l.ball->IAmPresent.Subscribe(&events, [&] { events.push_back({"present", l.world.Time().Time()}); });
    // Here the listeners are already in place, so this adds a "present" as events[0]. The ball
    // starts inside the port, which sets the teleport off without any push.
    l.PlaceBall({0.0f, 0.0f, 0.0f});
    l.Seconds(0.7f);
    // The three are the placing, the departure and the return; the delay is measured between the
    // last two.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].first, "gone");
    EXPECT_EQ(events[2].first, "present");
    EXPECT_NEAR(events[2].second - events[1].second, 0.5, 0.021);
    EXPECT_NEAR(glm::distance(l.ballNode->Position(), destination->Position()), 0.0f, 1e-5f);
}

// Builds three zones numbered 0 to 2, each with one wall, and leaves Start to the test so that
// more nodes can be added first.
struct ZonesRig : BallLevel {
    ColliderController* controller = nullptr;
    std::vector<tw::BoxCollider*> walls;
    ZonesRig() {
        controller = objects->AddComponent<ColliderController>();
        controller->Zones.resize(3);  // sized first: the references bind in place when the scene attaches
        for (int z = 0; z < 3; ++z) {
            tw::Node* zoneNode = objects->CreateChild("Zone" + std::to_string(z));
            auto* zone = zoneNode->AddComponent<LevelZone>();
            zone->ZoneNumber = z;
            tw::Node* wallRoot = objects->CreateChild("Walls" + std::to_string(z));
            tw::Node* wall = wallRoot->CreateChild("Wall");
            // The collider sits on a child of the wired root, so switching a zone has to reach
            // below the node it refers to.
            walls.push_back(wall->AddComponent<tw::BoxCollider>());
            zone->ColliderObjs.emplace_back();
            Wire(zone->ColliderObjs.back(), wallRoot);
            Wire(controller->Zones[static_cast<size_t>(z)], zone);
        }
        // The middle zone, so that a Reset picking the first or last zone would show up as a
        // different pattern.
        controller->DefaultZone = 1;
    }
    // Gives the walls' enabled flags in zone order, so {false, true, false} means that only zone 1
    // is on.
    std::vector<bool> On() const {
        std::vector<bool> on;
        for (auto* w : walls)
            on.push_back(w->Enabled());
        return on;
    }
};

TEST(ColliderZones, AllOffUntilAZoneIsChosenThenExactlyThatOne) {
    ZonesRig r;
    tw::LogCapture log;
    r.Start();
    EXPECT_EQ(log.Count("<color=red>No Operator</color>"), 1u) << "a solo test level has no coin operator";
    // The default zone is not applied by Start; the walls stay off until Reset or ChangeZone
    // chooses a zone.
    EXPECT_EQ(r.On(), (std::vector<bool>{false, false, false}));
    r.controller->Reset();
    EXPECT_EQ(r.On(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(r.controller->CurrentZoneNumber(), 1);
    r.controller->ChangeZone(2);
    EXPECT_EQ(r.On(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(r.controller->CurrentZone(), r.controller->Zones[2].Get());
    r.controller->ChangeZone(7);  // no such zone: nothing changes
    EXPECT_EQ(r.On(), (std::vector<bool>{false, false, true}));
}

TEST(ColliderZones, ZoneChangerIgnoresTheCurrentZoneAndASwitchedOffController) {
    ZonesRig r;
    tw::Node* gate = r.Box("Gate", {0.0f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f});
    gate->AddComponent<TriggerZone>();
    auto* changer = gate->AddComponent<ZoneChanger>();
    r.Wire(changer->Controller, r.controller);
    changer->ZoneNumber = 0;
    r.Start();
    r.controller->ChangeZone(0);
    r.walls[0]->SetEnabled(false);  // someone else switched it; a changer to the current zone leaves it
    // Entered is called directly, so no ball has to cross the gate. Had the changer passed zone 0
    // on, the wall would have been switched back on.
    changer->Entered();
    EXPECT_FALSE(r.walls[0]->Enabled());
    // Makes the current zone differ from the changer's zone 0, so only the switched-off controller
    // can explain why the next call changes nothing.
    r.controller->ChangeZone(2);
    r.controller->SetEnabled(false);
    changer->Entered();
    EXPECT_EQ(r.controller->CurrentZoneNumber(), 2);
    r.controller->SetEnabled(true);
    changer->Entered();
    // The same call now works, and choosing zone 0 also turns on the wall that was switched off by
    // hand above.
    EXPECT_EQ(r.On(), (std::vector<bool>{true, false, false}));
}

TEST(SpawnPoints, CyclingLeftFromTheFirstWrapsToTheLastAndShowsOnlyItsMarker) {
    BallLevel l;
    tw::Node* controls = l.objects->CreateChild("Spawns");
    auto* spawn = controls->AddComponent<SpawnControls>();
    std::vector<tw::MeshRenderer*> markers;
    for (int i = 0; i < 3; ++i) {
        tw::Node* p = controls->CreateChild("Point" + std::to_string(i));
        // The points lie at x = 0, 0.1 and 0.2, so the ball's final position tells which one was
        // used.
        p->SetPosition({0.1f * i, 0.2f, 0.0f});
        p->AddComponent<SpawnPoint>();
        markers.push_back(p->AddComponent<tw::MeshRenderer>());
    }
    l.Start();
    EXPECT_TRUE(controls->ActiveSelf()) << "solo play keeps the controls (they are hidden in the full game)";
    // One step left from index 0 wraps round to index 2 instead of going to -1.
    spawn->CycleLeft();
    EXPECT_EQ(spawn->ActiveSpawn(), 2);
    EXPECT_EQ((std::vector<bool>{markers[0]->Enabled(), markers[1]->Enabled(), markers[2]->Enabled()}),
              (std::vector<bool>{false, false, true}));
    spawn->RespawnBall();
    EXPECT_TRUE(l.ball->IsPresent);
    // Checked without running a frame, so the ball is still exactly at the third point and has had
    // no time to fall.
    EXPECT_NEAR(glm::distance(l.ball->CurrentPos(), glm::vec3(0.2f, 0.2f, 0.0f)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tw::test::ball
