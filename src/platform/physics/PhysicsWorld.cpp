/*
 * Runs the Bullet simulation behind the scene's colliders, bodies and hinges. Components joining
 * or leaving only change lists and dirty flags; the Bullet objects are built later, in
 * UpdateStructure, at the next step or ray cast. A fixed step syncs structure and node transforms
 * into Bullet, drives the hinges, steps, writes poses back to the nodes, compares the touching
 * pairs with those of the step before, and raises events last. Handlers may remove colliders
 * meanwhile, so pairs and queued events hold object ids that are looked up again before use.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/os/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorldSetup.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace tw {

using bt::ToBt;
using bt::ToGlm;

namespace {

// Maps each scene world to its physics world. The constructor adds the entry and the destructor
// erases it, so Of cannot return a destroyed one.
std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> registry;
    return registry;
}

// Reads the flag AttachCollider gave the Bullet object, not the component's IsTrigger field, so
// the answer fits the object as it was built.
bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// One touching pair. It holds ids, not pointers, because it outlives the step in `previous` and a
// handler may destroy either collider before the pair is used again.
struct Pair {
    uint64_t key = 0;
    ObjectId a, b;  // a joined the world first
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};            // from b towards a
    glm::vec3 relativeVelocity{0.0f};  // a minus b
};

// Pairs are ordered by the order their colliders joined this world, so that callbacks come in the same
// order in every run of the same scene (object slots depend on what the process did before).
uint64_t KeyOf(uint32_t serialA, uint32_t serialB) {
    // Serials 3 and 7 give (3 << 32) | 7 in either order, so a pair has one key, and sorting goes
    // by the earlier collider first.
    const uint32_t lo = std::min(serialA, serialB), hi = std::max(serialA, serialB);
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

enum class EventKind : uint8_t { Enter, Exit };
// A queued callback. PurgePairsOf cancels one by clearing `live` instead of erasing it, which
// keeps the dispatch cursor and the positions after it valid.
struct PendingEvent {
    EventKind kind;
    bool live;
    Pair pair;
};

// Null for a collider that is destroyed or out of the world. The cast relies on the ids in a Pair
// having been taken from colliders.
Collider* LiveCollider(ObjectId id) {
    auto* c = static_cast<Collider*>(ObjectRegistry::Lookup(id));
    return c && c->InWorld() ? c : nullptr;
}

// Velocity of the object's material at world point p, spin included. Bullet wants the offset from
// the centre of mass, hence the subtraction. Objects that are not rigid bodies count as at rest.
glm::vec3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    if (!rb) return glm::vec3(0.0f);
    return ToGlm(rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition()));
}

// The lengths of the matrix's three axis columns. Signs are lost: an axis column of (0, -2, 0)
// gives 2, so a mirrored node yields a positive scale.
glm::vec3 WorldScale(const Node& n) {
    const glm::mat4& m = n.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

struct PhysicsWorld::Impl : BulletWorldSetup {
    explicit Impl(const PhysicsSettings& settings) : BulletWorldSetup(settings) {}
    // Colliders with objects of their own, in the order the sync has always visited them (Bullet's
    // broadphase tree, and with it the order of contacts, depends on the order bounds are updated).
    std::vector<Collider*> own;
    // Of those, the ones whose node moved or changed layer since the last sync, in no particular order.
    std::vector<Collider*> moved;
    // Both are sorted by key once contacts are collected. They are swapped after each step, so
    // their storage is reused.
    std::vector<Pair> previous, current;
    std::vector<PendingEvent> events;
    // The event being raised. While `dispatching` is set, PurgePairsOf takes the events after it
    // as not yet announced.
    size_t cursor = 0;
    bool dispatching = false;
};

PhysicsWorld::PhysicsWorld(World& world, const PhysicsSettings& settings)
    : world_(world), settings_(settings), impl_(std::make_unique<Impl>(settings)) {
    constexpr size_t kExpectedPairs = 256;
    impl_->previous.reserve(kExpectedPairs);
    impl_->current.reserve(kExpectedPairs);
    impl_->events.reserve(kExpectedPairs);
    Registry().push_back({&world, this});
    world.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(this);
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
    // Constraints refer to bodies, so they leave Bullet first. Clearing world_ throughout stops
    // the components, which may outlive this world, from calling back into it.
    for (HingeJoint* j : joints_) {
        if (j->constraint_) impl_->dynamics.removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        j->world_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        RemoveBodyFromBullet(*b);
        b->colliders_.clear();
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->object_) {
            impl_->dynamics.removeCollisionObject(c->object_.get());
            // A node is watched only while its collider has an object of its own, so the two end
            // together.
            c->GetNode()->Unwatch(c);
        }
        c->object_.reset();
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Of(const World* world) {
    for (const auto& [w, p] : Registry())
        if (w == world) return p;
    return nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return impl_->dynamics;
}

// -- Membership ------------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    // Only files the collider; UpdateStructure gives it an object or a body later. The serial
    // fixes its place in the callback order for as long as it stays in the world.
    c.world_ = this;
    c.serial_ = nextSerial_++;
    c.index_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    c.attachPending_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    DetachCollider(c);
    // Removal without shifting: the last entry moves into the freed slot and learns its new index.
    // With five colliders, removing index 1 puts the one from index 4 there. Removing the last one
    // itself works too, as its index is reset afterwards.
    Collider* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = UINT32_MAX;
    c.world_ = nullptr;
    c.attachPending_ = false;
    // Last, because this raises exit events: handlers then find the lists consistent and this
    // collider already out of the world.
    PurgePairsOf(c);
}

void PhysicsWorld::AddBody(RigidBody& b) {
    b.world_ = this;
    b.index_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(&b);
    b.shapeDirty_ = true;
    MarkAttachPending(b);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.world_ != this) return;
    // A constraint refers to the btRigidBody freed below, so it has to go first.
    TearDownJointsOf(b);
    RemoveBodyFromBullet(b);
    for (Collider* c : b.colliders_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->attachPending_ = true;  // they stay in the world as static colliders
    }
    b.colliders_.clear();
    b.body_.reset();
    b.compound_.reset();
    RigidBody* last = bodies_.back();
    bodies_[b.index_] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    b.index_ = UINT32_MAX;
    // Cleared before colliders are attached again, so that the search for an owner in
    // AttachCollider passes over this body.
    b.world_ = nullptr;
    // Colliders that were children of this body may now belong to a body further up: its own subtree,
    // not every collider of the world (unloading a level removes hundreds of bodies).
    subtreeColliders_.clear();
    b.GetNode()->GetComponentsInChildren(subtreeColliders_, true);
    // Those with objects of their own are looked at again; the body's former children were marked
    // above.
    for (Collider* c : subtreeColliders_)
        if (c->world_ == this && c->object_) c->attachPending_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::MarkAttachPending(RigidBody& b) {
    // The body's own subtree, not every collider of the world: a level attaches hundreds of bodies at once.
    subtreeColliders_.clear();
    b.GetNode()->GetComponentsInChildren(subtreeColliders_, true);
    // This also marks colliders of bodies nested further down. AttachCollider leaves these as they
    // are when their nearest body has not changed.
    for (Collider* c : subtreeColliders_)
        if (c->world_ == this) c->attachPending_ = true;
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    j.world_ = this;
    joints_.push_back(&j);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    if (j.constraint_) impl_->dynamics.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.bodyA_ = j.bodyB_ = nullptr;
    j.world_ = nullptr;
    std::erase(joints_, &j);
}

// The hinges stay in joints_ without a constraint, so UpdateStructure makes them anew if their
// bodies come back.
void PhysicsWorld::TearDownJointsOf(RigidBody& b) {
    for (HingeJoint* j : joints_) {
        if (j->bodyA_ != &b && j->bodyB_ != &b) continue;
        if (j->constraint_) impl_->dynamics.removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        j->bodyA_ = j->bodyB_ = nullptr;
        structureDirty_ = true;
    }
}

// -- Structure ---------------------------------------------------------------------------------------------

void PhysicsWorld::DetachCollider(Collider& c) {
    // Bullet must let go of the object before it is destroyed. The swaps keep ownIndex_ and
    // movedIndex_ matching the positions in both lists, and leaving `moved` ensures that
    // SyncTransforms never meets a collider without an object.
    if (c.object_) {
        impl_->dynamics.removeCollisionObject(c.object_.get());
        auto& own = impl_->own;
        own[c.ownIndex_] = own.back();
        own[c.ownIndex_]->ownIndex_ = c.ownIndex_;
        own.pop_back();
        c.ownIndex_ = UINT32_MAX;
        if (c.movedIndex_ != UINT32_MAX) {
            auto& moved = impl_->moved;
            moved[c.movedIndex_] = moved.back();
            moved[c.movedIndex_]->movedIndex_ = c.movedIndex_;
            moved.pop_back();
            c.movedIndex_ = UINT32_MAX;
        }
        c.GetNode()->Unwatch(&c);
        c.object_.reset();
    }
    if (RigidBody* b = c.body_) {
        std::erase(b->colliders_, &c);
        // Out of Bullet until rebuilt, so that it never holds a shape that is about to go.
        RemoveBodyFromBullet(*b);
        b->shapeDirty_ = true;
        // The body still needs a rebuild from its remaining colliders. During UpdateStructure this
        // sets the flag again, at the cost of one more pass later.
        structureDirty_ = true;
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }
}

void PhysicsWorld::AttachCollider(Collider& c) {
    c.attachPending_ = false;
    Node* node = c.GetNode();
    RigidBody* owner = nullptr;
    // The nearest body wins, starting with the collider's own node. Bodies that have not joined
    // this world are passed over.
    for (Node* n = node; n && !owner; n = n->Parent()) {
        if (auto* rb = n->GetComponent<RigidBody>(); rb && rb->world_ == this) owner = rb;
    }
    // Triggers and triangle meshes keep objects of their own, which follow their node.
    if (c.IsTrigger || c.StaticOnly()) owner = nullptr;
    // Already in the right body: returning here avoids a needless rebuild. Colliders with objects
    // of their own do not return here, so their object is made afresh.
    if (owner && c.body_ == owner) return;
    DetachCollider(c);
    // The shape is kept when a collider changes owner, so the scale is baked in when it is first
    // made. An unusable size leaves the collider in the world's list with neither object nor body.
    if (!c.shape_) {
        c.shape_ = c.CreateShape(WorldScale(*node), settings_.CollisionMargin);
        if (!c.shape_) {
            Log::Warning(node->Name + ": " + (c.Type() ? c.Type()->name : std::string("collider")) +
                         " has no usable size; it takes no part in physics");
            return;
        }
    }
    if (owner) {
        owner->colliders_.push_back(&c);
        c.body_ = owner;
        // The shape enters the body's compound in RebuildBody, which UpdateStructure runs after
        // all pending colliders have been attached.
        owner->shapeDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(bt::kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.Friction);
    object->setRestitution(c.Bounciness);
    object->setWorldTransform(bt::Pose(node->TransformPoint(c.Center), node->Rotation()));
    c.layer_ = node->Layer();
    c.syncedVersion_ = node->TransformVersion();
    const int layer = std::clamp(c.layer_, 0, kLayerCount - 1);
    // The group is the collider's own layer bit and the mask is its matrix row: layer 3 gives
    // group 8. Bullet's default filter wants both sides to accept each other, which the symmetric
    // matrix provides. The clamp keeps the shift and the row index in range.
    impl_->dynamics.addCollisionObject(
        object.get(), static_cast<int>(1u << layer),
        static_cast<int>(settings_.CollisionMatrix[static_cast<size_t>(layer)]));
    // Bullet skips pairs in which neither object is active, so a sleeping body resting on this one
    // costs no contact tests.
    object->setActivationState(ISLAND_SLEEPING);
    impl_->NoteKind(*object);
    c.ownIndex_ = static_cast<uint32_t>(impl_->own.size());
    impl_->own.push_back(&c);
    node->Watch(&c);
    c.object_ = std::move(object);
}

void PhysicsWorld::RemoveBodyFromBullet(RigidBody& b) {
    // The btRigidBody itself is kept, and calling this twice does no harm; the flag mirrors
    // whether Bullet's world holds the body.
    if (!b.inBullet_) return;
    impl_->dynamics.removeRigidBody(b.body_.get());
    b.inBullet_ = false;
}

void PhysicsWorld::AddBodyToBullet(RigidBody& b) {
    if (b.inBullet_ || !b.body_) return;
    b.layer_ = b.GetNode()->Layer();
    const int layer = std::clamp(b.layer_, 0, kLayerCount - 1);
    // Kind and mass first: Bullet files a body by what it is when added (a kinematic body added as a
    // dynamic one would stay on the dynamic list).
    b.ApplyProperties();
    impl_->dynamics.addRigidBody(b.body_.get(), static_cast<int>(1u << layer),
                                 static_cast<int>(settings_.CollisionMatrix[static_cast<size_t>(layer)]));
    b.inBullet_ = true;
    impl_->NoteKind(*b.body_);
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    b.shapeDirty_ = false;
    RemoveBodyFromBullet(b);
    Node* bn = b.GetNode();
    const glm::vec3 bodyPos = bn->Position();
    const glm::quat bodyRot = bn->Rotation();
    btCollisionShape* shape = nullptr;
    // A single collider on the body's own node without an offset needs no compound. Otherwise each
    // shape is placed relative to the body.
    if (b.colliders_.size() == 1 && b.colliders_[0]->GetNode() == bn &&
        b.colliders_[0]->Center == glm::vec3(0.0f)) {
        b.compound_.reset();
        shape = b.colliders_[0]->shape_.get();
        b.colliders_[0]->childIndex_ = 0;
    } else {
        // Above eight children the compound keeps a bounds tree, instead of testing each child in
        // turn.
        b.compound_ = std::make_unique<btCompoundShape>(b.colliders_.size() > 8);
        const glm::quat inv = glm::inverse(bodyRot);
        for (size_t i = 0; i < b.colliders_.size(); ++i) {
            Collider* c = b.colliders_[i];
            Node* cn = c->GetNode();
            // Into the body's frame: with the body unrotated at (1, 0, 0), a collider centre at
            // (1.5, 0, 0) in the world becomes (0.5, 0, 0). Scale is left out here because the
            // shapes already contain it.
            const glm::vec3 local = inv * (cn->TransformPoint(c->Center) - bodyPos);
            b.compound_->addChildShape(bt::Pose(local, inv * cn->Rotation()), c->shape_.get());
            // Must equal the position in colliders_: ColliderOf maps a Bullet child index back
            // through that list.
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b.compound_.get();
    }
    if (!b.body_) {
        // The mass of 1 is provisional; AddBodyToBullet applies the body's properties before
        // Bullet files it. There is no motion state, so poses are set and read directly on the
        // body.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body_ = std::make_unique<btRigidBody>(info);
        b.body_->setUserPointer(&b);
        b.body_->setUserIndex(bt::kBodyObject);
        const btTransform pose = bt::Pose(bodyPos, bodyRot);
        b.body_->setWorldTransform(pose);
        // Without this the body would seem to have moved here from the origin, where Bullet starts
        // it.
        b.body_->setInterpolationWorldTransform(pose);
    } else {
        b.body_->setCollisionShape(shape);
    }
    if (!b.colliders_.empty()) {
        // Bullet keeps one friction and one restitution per body, so the first collider's values
        // stand for the whole compound.
        b.body_->setFriction(b.colliders_[0]->Friction);
        b.body_->setRestitution(b.colliders_[0]->Bounciness);
    }
    b.syncedVersion_ = bn->TransformVersion();
    AddBodyToBullet(b);
}

void PhysicsWorld::UpdateStructure(bool includeWaking) {
    if (!structureDirty_) return;
    // Cleared before the work, so that anything held back or dirtied below can set it again for
    // the next call.
    structureDirty_ = false;
    // A scene still waking joins whole once it is awake, as if attached at once (until then its parts
    // stay pending and the structure dirty).
    auto held = [&](const Component& c) {
        if (includeWaking || c.GetScene()->IsAwake()) return false;
        structureDirty_ = true;
        return true;
    };
    // Attaching may reorder nothing but may dirty bodies; indices stay valid (no removal here).
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->attachPending_ && !held(*colliders_[i])) AttachCollider(*colliders_[i]);
    // After the colliders, since attaching fills the lists from which the shape is built. Bodies
    // come before hinges, which need both ends in Bullet.
    for (RigidBody* b : bodies_)
        if ((b->shapeDirty_ || !b->inBullet_) && !held(*b)) RebuildBody(*b);
    for (HingeJoint* j : joints_) {
        if (j->constraint_) continue;
        Node* n = j->GetNode();
        RigidBody* a = n->GetComponent<RigidBody>();
        // A hinge whose body is not in Bullet yet simply stays without a constraint and is tried
        // again on a later pass.
        if (!a || a->world_ != this || !a->inBullet_) continue;
        RigidBody* b = j->ConnectedBody.Get();
        // Slot 0 means that no body was named, and the hinge is fixed to the world. A named body
        // that is not ready makes the hinge wait, instead of pinning it to the world by mistake.
        if (j->ConnectedBody.Id().slot != 0 && (!b || b->world_ != this || !b->inBullet_)) continue;
        const glm::vec3 pivotWorld = n->TransformPoint(j->Anchor);
        const glm::vec3 axisWorld = glm::normalize(n->TransformDirection(j->Axis));
        const glm::quat invA = glm::inverse(a->Rotation());
        const glm::vec3 pivotA = invA * (pivotWorld - a->Position());
        const glm::vec3 axisA = invA * axisWorld;
        // Both frames are given: Bullet's pivot-and-axis constructors take the zero angle from the bodies'
        // own orientations, so a part authored turned about its hinge axis would start outside its limits.
        btVector3 side, up;
        // Gives two unit vectors perpendicular to the axis and to each other. Together they form
        // the frame's columns with the axis third, since Bullet hinges turn about the frame's z.
        // setValue takes rows, so each row lists one coordinate of all three.
        btPlaneSpace1(ToBt(axisA), side, up);
        btTransform frameA;
        frameA.setOrigin(ToBt(pivotA));
        frameA.getBasis().setValue(side.x(), up.x(), axisA.x, side.y(), up.y(), axisA.y, side.z(), up.z(),
                                   axisA.z);
        // The same world frame is expressed in both bodies, so the two coincide now and the
        // authored pose reads as angle 0.
        const btTransform frameWorld = bt::Pose(a->Position(), a->Rotation()) * frameA;
        const btTransform poseB = b ? bt::Pose(b->Position(), b->Rotation()) : btTransform::getIdentity();
        btRigidBody& other = b ? *b->Body() : btTypedConstraint::getFixedBody();
        j->constraint_ = std::make_unique<btHingeConstraint>(*a->Body(), other, frameA,
                                                             poseB.inverse() * frameWorld, false);
        j->bodyA_ = a;
        j->bodyB_ = b;
        if (j->UseLimits) j->constraint_->setLimit(glm::radians(j->LimitMin), glm::radians(j->LimitMax));
        // The flag turns off collisions between the two linked bodies.
        impl_->dynamics.addConstraint(j->constraint_.get(), true);
    }
}

// -- Transforms
// ----------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    auto& movedColliders = impl_->moved;
    // Nodes report in whatever order they move; sorting by place in `own` makes the broadphase
    // updates independent of it.
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider* x, const Collider* y) { return x->ownIndex_ < y->ownIndex_; });
    for (Collider* c : movedColliders) {
        // Reset so that NoteMoved can queue the collider again after this sync.
        c->movedIndex_ = UINT32_MAX;
        Node* n = c->GetNode();
        btCollisionObject* object = c->object_.get();
        // Bullet fixes an object's filter bits when it is added, so a change of layer means
        // removing and adding it again.
        if (n->Layer() != c->layer_) {
            c->layer_ = n->Layer();
            const int layer = std::clamp(c->layer_, 0, kLayerCount - 1);
            impl_->dynamics.removeCollisionObject(object);
            impl_->dynamics.addCollisionObject(
                object, static_cast<int>(1u << layer),
                static_cast<int>(settings_.CollisionMatrix[static_cast<size_t>(layer)]));
            object->setActivationState(ISLAND_SLEEPING);
            impl_->NoteKind(*object);
        }
        // A change of layer alone leaves the version as it was, and the pose is not converted
        // again.
        if (n->TransformVersion() != c->syncedVersion_) {
            c->syncedVersion_ = n->TransformVersion();
            object->setWorldTransform(bt::Pose(n->TransformPoint(c->Center), n->Rotation()));
            impl_->dynamics.updateSingleAabb(object);
        }
    }
    movedColliders.clear();
    for (RigidBody* b : bodies_) {
        if (!b->inBullet_) continue;
        btRigidBody* rb = b->Body();
        Node* n = b->GetNode();
        if (n->Layer() != b->layer_) {
            RemoveBodyFromBullet(*b);
            AddBodyToBullet(*b);
        }
        const bool moved = n->TransformVersion() != b->syncedVersion_;
        if (!moved && !b->movePosition_ && !b->moveRotation_) continue;
        // Only what changed is converted: a slider that only moves keeps its rotation untouched.
        btTransform target = rb->getWorldTransform();
        // A requested move overrides the node part by part: when the node moved and only
        // movePosition_ is set, the position comes from the request and the rotation from the
        // node.
        if (moved) target = bt::Pose(n->Position(), n->Rotation());
        if (b->movePosition_) target.setOrigin(ToBt(*b->movePosition_));
        if (b->moveRotation_) target.setRotation(ToBt(*b->moveRotation_));
        rb->setWorldTransform(target);
        // A kinematic body keeps its old interpolation pose, because Bullet derives its velocity
        // from the distance between the two: 0.01 m in a 0.02 s step is 0.5 m/s. Its requests are
        // kept too, for WriteBackBodies to hand to the node after the step.
        if (!b->IsKinematic) {
            // A teleport: no swept motion from the old place. Active bodies get their bounds in the step.
            rb->setInterpolationWorldTransform(target);
            rb->activate(true);
            if (!moved) {
                if (b->movePosition_) n->SetPosition(*b->movePosition_);
                if (b->moveRotation_) n->SetRotation(*b->moveRotation_);
            }
            b->movePosition_.reset();
            b->moveRotation_.reset();
        }
        // Taken after the writes above, which may change the version; otherwise the next sync
        // would mistake them for a move made by the game.
        b->syncedVersion_ = n->TransformVersion();
    }
}

void PhysicsWorld::WriteBackBodies() {
    for (RigidBody* b : bodies_) {
        if (!b->inBullet_) continue;
        btRigidBody* rb = b->Body();
        Node* n = b->GetNode();
        if (b->IsKinematic) {
            // The body reached its targets exactly: the node takes them as they are.
            if (b->movePosition_) n->SetPosition(*b->movePosition_);
            if (b->moveRotation_) n->SetRotation(*b->moveRotation_);
            b->movePosition_.reset();
            b->moveRotation_.reset();
        } else if (rb->isActive()) {
            const btTransform& t = rb->getWorldTransform();
            n->SetPosition(ToGlm(t.getOrigin()));
            n->SetRotation(ToGlm(t.getRotation()));
        }
        b->syncedVersion_ = n->TransformVersion();
    }
}

void PhysicsWorld::NoteMoved(Collider& c) {
    // movedIndex_ doubles as a queued flag: a node that moves ten times between syncs is listed
    // once.
    if (c.movedIndex_ != UINT32_MAX || !c.object_) return;
    c.movedIndex_ = static_cast<uint32_t>(impl_->moved.size());
    impl_->moved.push_back(&c);
}

void PhysicsWorld::Sync() {
    UpdateStructure();
    SyncTransforms();
}

// -- Stepping
// --------------------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(World&, float fixedDeltaTime) {
    // Sync comes first because it builds the constraints that ApplyDrive acts on. Poses are
    // written back before events are raised, so handlers see the nodes where this step left them.
    Sync();
    for (HingeJoint* j : joints_)
        j->ApplyDrive(fixedDeltaTime);
    // maxSubSteps 0: exactly one internal step of exactly this length, no interpolation.
    impl_->dynamics.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    ++steps_;
    WriteBackBodies();
    CollectContacts();
    DispatchEvents();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    // The user index tells which type the user pointer has, so it is checked before either cast.
    if (o->getUserIndex() == bt::kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != bt::kBodyObject) return nullptr;
    const auto& list = static_cast<RigidBody*>(o->getUserPointer())->colliders_;
    if (list.empty()) return nullptr;
    // Compound children are numbered in list order; a plain shape is the one collider.
    return childIndex >= 0 && static_cast<size_t>(childIndex) < list.size()
               ? list[static_cast<size_t>(childIndex)]
               : list.front();
}

void PhysicsWorld::CollectContacts() {
    auto& current = impl_->current;
    // Each manifold is reduced to its deepest touching point, and the resulting pairs are compared
    // with those of the step before to find what began or ended.
    current.clear();
    const int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = IsTrigger(o0) || IsTrigger(o1);
        int best = -1;
        float bestDistance = 0.0f;
        // Distances as the bodies stand after this step (Bullet refreshes them only in the next one), and
        // contacts the solver pushed on during this step (speculative ones of swept bodies) count too.
        const btTransform& t0 = o0->getWorldTransform();
        const btTransform& t1 = o1->getWorldTransform();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& cp = m->getContactPoint(k);
            // The gap along the normal, from points fixed to each object: positive when apart,
            // negative when they overlap.
            const float d = (t0 * cp.m_localPointA - t1 * cp.m_localPointB).dot(cp.m_normalWorldOnB);
            // Triggers need real overlap, whereas solids count within ContactOffset. A gap of
            // 0.0003 m with the default offset of 0.0005 m is a collision but does not enter a
            // trigger.
            const bool touching =
                trigger ? d < 0.0f : (d <= settings_.ContactOffset || cp.getAppliedImpulse() > 0.0f);
            if (touching && (best < 0 || d < bestDistance)) {
                best = k;
                bestDistance = d;
            }
        }
        if (best < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        Collider* c0 = ColliderOf(o0, pt.m_index0);
        Collider* c1 = ColliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        Pair p;
        // Side a is the collider that joined first, whichever order Bullet used, so the normal and
        // the relative velocity are negated together with the swap.
        const bool swap = c1->serial_ < c0->serial_;
        p.a = swap ? c1->Id() : c0->Id();
        p.b = swap ? c0->Id() : c1->Id();
        p.key = KeyOf(c0->serial_, c1->serial_);
        p.trigger = trigger;
        const btVector3 onB = pt.getPositionWorldOnB();
        p.point = ToGlm(onB);
        // Bullet's normal points from body1 towards body0.
        const glm::vec3 n01 = ToGlm(pt.m_normalWorldOnB);
        const glm::vec3 rel01 = PointVelocity(o0, onB) - PointVelocity(o1, onB);
        p.normal = swap ? -n01 : n01;
        p.relativeVelocity = swap ? -rel01 : rel01;
        current.push_back(p);
    }
    // One pair may have several manifolds. Sorting puts equal keys side by side, so that unique
    // keeps one, and the merge below needs the order as well.
    std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  current.end());

    auto& previous = impl_->previous;
    auto& events = impl_->events;
    events.clear();
    size_t i = 0, k = 0;
    // Walks both sorted lists together. With keys {5, 9} before and {5, 7} now, 5 is in both and
    // raises nothing, 7 becomes an entry, and 9 an exit if it was a trigger pair. Pairs of solids
    // end silently.
    while (i < previous.size() || k < current.size()) {
        if (k == current.size() || (i < previous.size() && previous[i].key < current[k].key)) {
            if (previous[i].trigger) events.push_back({EventKind::Exit, true, previous[i]});
            ++i;
        } else if (i == previous.size() || current[k].key < previous[i].key) {
            events.push_back({EventKind::Enter, true, current[k]});
            ++k;
        } else {
            ++i;
            ++k;
        }
    }
    // This step's pairs become the basis for the next comparison, and also what PurgePairsOf
    // searches during dispatch.
    previous.swap(current);
}

void PhysicsWorld::DispatchEvents() {
    auto& events = impl_->events;
    impl_->dispatching = true;
    for (impl_->cursor = 0; impl_->cursor < events.size(); ++impl_->cursor) {
        const PendingEvent e = events[impl_->cursor];
        if (!e.live) continue;
        Collider* a = LiveCollider(e.pair.a);
        Collider* b = LiveCollider(e.pair.b);
        if (!a || !b) continue;
        if (e.pair.trigger) {
            Event<Collider&>& onA = e.kind == EventKind::Enter ? a->TriggerEntered : a->TriggerExited;
            onA.Raise(*b);
            // The first handler may have destroyed or disabled either collider, so both are looked
            // up again before the other side is told.
            a = LiveCollider(e.pair.a);
            b = LiveCollider(e.pair.b);
            if (!a || !b) continue;
            Event<Collider&>& onB = e.kind == EventKind::Enter ? b->TriggerEntered : b->TriggerExited;
            onB.Raise(*a);
            continue;
        }
        Collision hit;
        // Side a is told first: the collider, then its body. Side b then gets the same contact
        // with normal and velocity negated: a normal of (0, 1, 0) for a is (0, -1, 0) for b.
        hit.ThisCollider = a;
        hit.Other = b;
        hit.OtherBody = b->AttachedRigidBody();
        hit.Point = e.pair.point;
        hit.Normal = e.pair.normal;
        hit.RelativeVelocity = e.pair.relativeVelocity;
        a->CollisionEntered.Raise(hit);
        if (RigidBody* rb = LiveCollider(e.pair.a) ? a->AttachedRigidBody() : nullptr)
            rb->CollisionEntered.Raise(hit);
        a = LiveCollider(e.pair.a);
        b = LiveCollider(e.pair.b);
        if (!a || !b) continue;
        hit.ThisCollider = b;
        hit.Other = a;
        hit.OtherBody = a->AttachedRigidBody();
        hit.Normal = -e.pair.normal;
        hit.RelativeVelocity = -e.pair.relativeVelocity;
        b->CollisionEntered.Raise(hit);
        if (RigidBody* rb = LiveCollider(e.pair.b) ? b->AttachedRigidBody() : nullptr)
            rb->CollisionEntered.Raise(hit);
    }
    impl_->dispatching = false;
    events.clear();
}

void PhysicsWorld::PurgePairsOf(Collider& c) {
    const ObjectId id = c.Id();
    auto& previous = impl_->previous;
    // Exits are gathered first and raised only after `previous` has been purged. A handler that
    // removes another collider re-enters this method, and must find neither a list being walked
    // nor a pair already answered.
    std::vector<Pair> exits;
    for (const Pair& p : previous) {
        if (p.a != id && p.b != id) continue;
        // Solid pairs need no exit. Any of their queued entries are dropped in DispatchEvents,
        // where the removed collider no longer counts as live.
        if (!p.trigger) continue;
        // An entry of this very step not yet announced is dropped instead of answered by an exit.
        bool unannounced = false;
        if (impl_->dispatching)
            for (size_t i = impl_->cursor + 1; i < impl_->events.size(); ++i)
                if (impl_->events[i].live && impl_->events[i].pair.key == p.key) {
                    impl_->events[i].live = false;
                    unannounced = impl_->events[i].kind == EventKind::Enter;
                }
        if (!unannounced) exits.push_back(p);
    }
    std::erase_if(previous, [id](const Pair& p) { return p.a == id || p.b == id; });
    for (const Pair& p : exits) {
        Collider* other = static_cast<Collider*>(ObjectRegistry::Lookup(p.a == id ? p.b : p.a));
        if (!other) continue;
        c.TriggerExited.Raise(*other);
        // Looked up again because the first handler may have destroyed the other collider. One
        // that is merely out of the world still gets its exit here, since the pair is gone from
        // `previous` and cannot be announced twice.
        if (ObjectRegistry::Lookup(p.a == id ? p.b : p.a)) other->TriggerExited.Raise(c);
    }
}

// -- Queries ---------------------------------------------------------------------------------------------

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Only the object's layer is tested against the caller's mask; the collision matrix plays
        // no part in ray casts.
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        return triggers || !IsTrigger(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's index in m_triangleIndex. It reports hits no
        // farther than the closest so far, so the last index stored belongs to the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    LayerMask mask;
    bool triggers;
    int child = -1;
};
}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, LayerMask mask, bool hitTriggers) {
    const float len = glm::length(direction);
    // No direction or no reach means no hit. `hit` is left untouched whenever the result is false.
    if (len <= 0.0f || maxDistance <= 0.0f) return false;
    // Brings in changes made since the last step, so the ray meets newly added colliders and moved
    // static ones.
    Sync();
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, mask, hitTriggers);
    // Bullet's default ray cast against convex shapes stops a centimetre short; this one within a millimetre.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->dynamics.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // On a collider's own object the stored index may be a mesh triangle, not a child, so it is
    // used for bodies only.
    Collider* c = ColliderOf(cb.m_collisionObject,
                             cb.m_collisionObject->getUserIndex() == bt::kBodyObject ? cb.child : -1);
    if (!c) return false;
    hit.Hit = c;
    hit.Point = ToGlm(cb.m_hitPointWorld);
    hit.Normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction runs along the normalised ray: direction (0, 0, 2) with maxDistance 5 casts 5
    // m, and a fraction of 0.4 is a distance of 2 m.
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace tw
