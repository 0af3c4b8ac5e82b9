/*
 * Flies a fixed pool of mesh pieces, each with its own node and renderer, made once and reused. A
 * play, started by a caller, a pending enable or the repeat timer, gives the pieces fresh random
 * values and marks them live; Update then ages and moves the live ones, and Place writes the
 * outcome to node and renderer. live_ counts the pieces whose live flag is set, so the two must
 * change together. Random draws share one sequence in random_, so an added draw alters the ones
 * after it.
 */
#include "platform/effects/Burst.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Any unit vector at right angles to `v` (unit).
glm::vec3 Perpendicular(const glm::vec3& v) {
    // Swaps axes before the two become nearly parallel, where the cross product shrinks to zero
    // and cannot be normalized. At |v.x| of 0.9 or more, |v.y| is at most about 0.44.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}
}  // namespace

float Burst::Random01() {
    // xorshift32: cheap, and a burst's sequence depends on nothing but its seed.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, never 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 Burst::RandomInCone(const glm::vec3& axis) {
    // Uniform over the cap of the unit sphere within ConeAngle of the axis.
    const float cosMax = std::cos(Mathf::Clamp(ConeAngle, 0.0f, 180.0f) * kDegrees);
    // Equal steps along the axis cut equal areas from a sphere, so the cosine is drawn evenly. At
    // ConeAngle 90 cosMax is 0, and a draw of 0.25 gives 0.75.
    const float cosT = 1.0f - Random01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = Random01() * 2.0f * 3.14159265358979f;
    const glm::vec3 u = Perpendicular(axis), v = glm::cross(axis, u);
    return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

void Burst::Start() {
    MakePieces();
}

void Burst::MakePieces() {
    // Start and PlayAt both come here, so a play before Start makes the pieces early. Count is
    // read only this once.
    if (made_) return;
    made_ = true;
    random_ = static_cast<uint32_t>(Seed) * 2654435761u + 1u;
    // Xorshift never leaves zero, and the wrapped product can land there.
    if (random_ == 0) random_ = 1;
    Node* node = GetNode();
    Node* top = node;
    while (top->Parent())
        top = top->Parent();
    Node* holder = top->CreateChild(node->Name + " pieces");
    holder->SetLayer(node->Layer());
    holder_ = holder;
    const int count = std::clamp(Count, 1, kMaxCount);
    pieces_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Pieces are shown and hidden by their renderer: switching a node's activity allocates.
        Node* pn = holder->CreateChild("Piece");
        pn->SetLayer(node->Layer());
        pn->SetLocalScale(glm::vec3(0.0f));
        auto* r = pn->AddComponent<MeshRenderer>();
        r->SetEnabled(false);
        r->Mesh = Mesh;
        r->Material = Material;
        Piece& p = pieces_[static_cast<size_t>(i)];
        p.node = pn;
        p.renderer = r;
    }
}

void Burst::OnEnable() {
    sinceRepeat_ = 0.0f;
    // Played at the next update: activation is no time to make the pieces.
    playPending_ = PlayOnEnable;
}

// Pieces hang under the tree's top node, so switching off a lower one would leave them showing.
void Burst::OnDisable() {
    Stop();
}

void Burst::OnDestroy() {
    Node* holder = holder_.Get();
    World* world = GetWorld();
    if (holder && world) world->Destroy(holder);
}

void Burst::Play() {
    const Node* node = GetNode();
    PlayAt(node->Position(), node->Up());
}

// Restarts pieces still in flight too: a second play cuts the first short rather than adding to
// it.
void Burst::PlayAt(const glm::vec3& point, const glm::vec3& direction) {
    MakePieces();
    const float length = glm::length(direction);
    const glm::vec3 axis = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    // Out of world space the pieces keep their offset from the node, so they follow it.
    const glm::vec3 origin = WorldSpace ? point : point - GetNode()->Position();
    ++played_;
    for (Piece& p : pieces_) {
        MeshRenderer* r = p.renderer.Get();
        Node* pn = p.node.Get();
        if (!r || !pn) continue;
        const glm::vec3 dir = RandomInCone(axis);
        // The cube root fills the volume evenly: half the draws land beyond 0.79 of EmitRadius.
        // The offset obeys ConeAngle as well, so only 180 fills the whole ball.
        const glm::vec3 offset =
            EmitRadius > 0.0f ? RandomInCone(axis) * (EmitRadius * std::cbrt(Random01())) : glm::vec3(0.0f);
        p.position = origin + offset;
        p.velocity = dir * (Speed * (1.0f - Mathf::Clamp01(SpeedSpread) * Random01()));
        // With Lifetime 0.5 and a spread of 0.3 this gives 0.35 to 0.5 s.
        p.life = std::max(1e-3f, Lifetime * (1.0f - Mathf::Clamp01(LifetimeSpread) * Random01()));
        p.age = 0.0f;
        p.spinRate = Spin * kDegrees * (0.5f + 0.5f * Random01()) * (Random01() < 0.5f ? -1.0f : 1.0f);
        if (Tumble) {
            p.spinAxis = RandomInCone({0, 0, 1});
            p.rotation = glm::angleAxis(Random01() * 6.2831853f, RandomInCone({0, 1, 0}));
        } else {
            p.spinAxis = {0, 0, 1};
            p.rotation = glm::identity<glm::quat>();
        }
        if (!Colors.empty()) {
            // The turn carries over between plays: with 3 colours and 4 pieces, the second play
            // begins at the second colour.
            p.color = Colors[static_cast<size_t>(nextColor_) % Colors.size()];
            nextColor_ = (nextColor_ + 1) % static_cast<int>(Colors.size());
        } else {
            p.color = Color::FromVec4(r->SharedMaterial()->GetColor(Material::ColorId));
        }
        if (!p.live) ++live_;
        p.live = true;
        Place(p, 0.0f);
        r->SetEnabled(true);
    }
}

void Burst::Stop() {
    for (Piece& p : pieces_)
        if (p.live) Hide(p);
}

// Call only for a live piece: live_ drops unconditionally.
void Burst::Hide(Piece& p) {
    p.live = false;
    --live_;
    if (MeshRenderer* r = p.renderer.Get()) r->SetEnabled(false);
    // Nothing to see should something else switch the renderer back on.
    if (Node* pn = p.node.Get()) pn->SetLocalScale(glm::vec3(0.0f));
}

void Burst::Place(Piece& p, float u) {
    Node* pn = p.node.Get();
    MeshRenderer* r = p.renderer.Get();
    if (!pn || !r) return;
    pn->SetPosition(WorldSpace ? p.position : GetNode()->Position() + p.position);
    pn->SetRotation(p.rotation * glm::angleAxis(p.spinRate * p.age, p.spinAxis));
    // Sized in the world, whatever the level's root is scaled by.
    const Node* holder = pn->Parent();
    // The first column's length is the parent's x scale, taken to hold for all axes: under a
    // parent scaled by 2, a size of 0.004 becomes a local 0.002.
    const float parentScale = holder ? glm::length(glm::vec3(holder->LocalToWorld()[0])) : 1.0f;
    const float size = Size * std::max(0.0f, SizeOverLife(u)) / (parentScale > 1e-6f ? parentScale : 1.0f);
    pn->SetLocalScale(glm::vec3(size));
    r->SetColor(Material::ColorId, (p.color * ColorOverLife.Evaluate(u)).ToVec4());
}

void Burst::Update() {
    const World* world = GetWorld();
    const float dt = world ? world->Time().DeltaTime() : 0.0f;
    if (playPending_) {
        playPending_ = false;
        Play();
        return;
    }
    if (RepeatEvery > 0.0f) {
        sinceRepeat_ += dt;
        if (sinceRepeat_ >= RepeatEvery) {
            // Keeps the overshoot so that the rhythm does not drift. A long frame plays once: at
            // RepeatEvery 1, 2.3 s leaves 0.3.
            sinceRepeat_ = std::fmod(sinceRepeat_, RepeatEvery);
            Play();
            return;
        }
    }
    if (live_ == 0 || dt <= 0.0f) return;
    const glm::vec3 gravity(0.0f, -Gravity, 0.0f);
    // Stays within 0..1 for any step, where 1 - Drag * dt would turn negative on a long one. Drag
    // 2 and dt 0.1 keep 0.83.
    const float keep = Drag > 0.0f ? 1.0f / (1.0f + Drag * dt) : 1.0f;
    for (Piece& p : pieces_) {
        if (!p.live) continue;
        p.age += dt;
        if (p.age >= p.life) {
            Hide(p);
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        Place(p, p.age / p.life);
    }
}

void Burst::Reflect(TypeBuilder<Burst>& type) {
    type.Field("Mesh", &Burst::Mesh)
        .Field("Material", &Burst::Material)
        .Field("Count", &Burst::Count)
        .Field("Lifetime", &Burst::Lifetime)
        .Field("LifetimeSpread", &Burst::LifetimeSpread)
        .Field("Speed", &Burst::Speed)
        .Field("SpeedSpread", &Burst::SpeedSpread)
        .Field("ConeAngle", &Burst::ConeAngle)
        .Field("EmitRadius", &Burst::EmitRadius)
        .Field("Gravity", &Burst::Gravity)
        .Field("Drag", &Burst::Drag)
        .Field("Size", &Burst::Size)
        .Field("SizeOverLife", &Burst::SizeOverLife)
        .Field("Colors", &Burst::Colors)
        .Field("ColorOverLife", &Burst::ColorOverLife)
        .Field("Spin", &Burst::Spin)
        .Field("Tumble", &Burst::Tumble)
        .Field("WorldSpace", &Burst::WorldSpace)
        .Field("PlayOnEnable", &Burst::PlayOnEnable)
        .Field("RepeatEvery", &Burst::RepeatEvery)
        .Field("Seed", &Burst::Seed)
        .Method("Play", &Burst::Play)
        .Method("Stop", &Burst::Stop);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Burst)
