#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Color.h"
#include "platform/anim/Gradient.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDef.h"
#include "platform/scene/Component.h"

namespace tw {

class MeshRenderer;
class Node;

// A short-lived burst of small mesh pieces: sparks, a puff, confetti, a glint. Each Play sends Count
// pieces from the node (or from a point and direction given in code) in a cone, to fly, fall, spin,
// shrink and change colour over their lifetime, then vanish. The pieces are made once, at Start, and
// reused: a steady frame allocates nothing. They live under the topmost node of the burst's tree rather
// than under the burst, so a moving or smoothly drawn parent does not drag pieces already in flight and its
// scale does not stretch them. Randomness comes from Seed alone, never from the game's random numbers.
class Burst : public Component {
public:
    static constexpr int kMaxCount = 256;

    MeshDef Mesh;                 // each piece's shape
    MaterialDef Material;         // and look (an emissive one for glowing bits)
    int Count = 12;               // pieces per play, 1..256
    float Lifetime = 0.5f;        // seconds
    float LifetimeSpread = 0.3f;  // 0..1: a piece lives (1 - spread .. 1) x Lifetime
    float Speed = 0.4f;           // m/s at the start
    float SpeedSpread = 0.5f;     // 0..1, as LifetimeSpread
    float ConeAngle = 180.0f;     // degrees from the direction (the node's +y); 180: every way
    float EmitRadius = 0.0f;      // metres: pieces start anywhere within this ball
    float Gravity = 0.0f;         // m/s^2 down the world's y
    float Drag = 0.0f;            // 1/s
    float Size = 0.004f;          // metres
    AnimationCurve SizeOverLife = AnimationCurve::Linear(0, 1, 1, 0);
    std::vector<Color> Colors;  // pieces take them in turn; none: the material's colour
    Gradient ColorOverLife;     // multiplies the piece's colour, over 0..1 of its life
    float Spin = 0.0f;          // degrees per second at most
    bool Tumble = false;        // random orientation and spin axis (confetti); else upright in the
                                // world, turning about its z (towards the level's camera)
    bool WorldSpace = true;     // pieces stay where they were sent; off: they move with the node
                                // (its position: a spinning coin does not swing its glint round)
    bool PlayOnEnable = false;
    float RepeatEvery = 0.0f;  // seconds between plays while enabled (0: only when told)
    int Seed = 1;

    Burst() : Component(TickUpdate) {}

    // From the node, along its +y.
    void Play();
    // From `point` along `direction` (world; need not be unit length).
    void PlayAt(const glm::vec3& point, const glm::vec3& direction);
    // Every piece vanishes now.
    void Stop();

    int LivePieces() const { return live_; }
    int TimesPlayed() const { return played_; }

    static void Reflect(TypeBuilder<Burst>& type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Piece {
        Ref<Node> node;
        Ref<MeshRenderer> renderer;
        glm::vec3 position{0.0f};  // world, or from the node (WorldSpace off)
        glm::vec3 velocity{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 spinAxis{0, 0, 1};
        float spinRate = 0.0f;  // radians per second
        Color color = Color::White;
        float age = 0.0f;
        float life = 1.0f;
        bool live = false;
    };

    void MakePieces();
    void Place(Piece& p, float u);
    void Hide(Piece& p);
    float Random01();
    glm::vec3 RandomInCone(const glm::vec3& axis);

    std::vector<Piece> pieces_;
    Ref<Node> holder_;
    uint32_t random_ = 1;
    float sinceRepeat_ = 0.0f;
    int live_ = 0;
    int played_ = 0;
    int nextColor_ = 0;
    bool made_ = false;
    bool playPending_ = false;
};

}  // namespace tw
