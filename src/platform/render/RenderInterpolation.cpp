/*
 * Turns the poses captured at fixed steps into a correction matrix per tracked node, which moves
 * its drawn subtree back between the last two steps. Capture shifts the newest pose into history,
 * Prepare compares the node's present pose with it and works out the correction, and DrawMatrix
 * applies that of the nearest tracked node up the tree. The tracks live in one static list for all
 * worlds, beside a map from node address to list slot, and every change has to keep the two in
 * step.
 */
#include "platform/render/RenderInterpolation.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Node.h"

namespace tw {

namespace {
// A quaternion and its negative are the same rotation, so the dot product is compared by size: 1
// and -1 both match.
bool SamePose(const glm::vec3& p, const glm::quat& r, const glm::vec3& p2, const glm::quat& r2) {
    return glm::all(glm::lessThanEqual(glm::abs(p - p2), glm::vec3(1e-6f))) &&
           std::abs(std::abs(glm::dot(r, r2)) - 1.0f) < 1e-6f;
}
}  // namespace

std::vector<RenderInterpolation::Entry>& RenderInterpolation::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::unordered_map<const Node*, size_t>& RenderInterpolation::Index() {
    static std::unordered_map<const Node*, size_t> index;
    return index;
}

RenderInterpolation::Entry* RenderInterpolation::Find(const Node* node) {
    auto& index = Index();
    auto it = index.find(node);
    if (it == index.end()) return nullptr;
    Entry& e = Entries()[it->second];
    // A destroyed node's address may be reused by a new node: the handle tells them apart.
    return e.node.Get() == node ? &e : nullptr;
}

// Fills the gap with the last entry and repoints its slot: taking slot 1 of 4 puts slot 3 in its
// place. Entry pointers from Find must not be used afterwards.
void RenderInterpolation::Remove(size_t i) {
    auto& entries = Entries();
    auto& index = Index();
    for (auto it = index.begin(); it != index.end(); ++it)
        if (it->second == i) {
            index.erase(it);
            break;
        }
    if (i + 1 != entries.size()) {
        entries[i] = entries.back();
        for (auto& [node, slot] : index)
            if (slot == entries.size() - 1) slot = i;
    }
    entries.pop_back();
}

void RenderInterpolation::Track(Node& node) {
    if (Find(&node)) return;
    Index().erase(&node);  // a stale slot of a destroyed node at the same address
    Entry e;
    e.node = &node;
    // Both poses start at the present one, but hasHistory stays false until the first Capture, so
    // nothing is corrected before it.
    e.currPosition = e.prevPosition = node.Position();
    e.currRotation = e.prevRotation = node.Rotation();
    Entries().push_back(e);
    Index()[&node] = Entries().size() - 1;
}

void RenderInterpolation::Untrack(Node& node) {
    auto it = Index().find(&node);
    if (it != Index().end()) Remove(it->second);
}

bool RenderInterpolation::IsTracked(const Node& node) {
    return Find(&node) != nullptr;
}

void RenderInterpolation::Teleport(Node& node) {
    if (Entry* e = Find(&node)) e->hasHistory = false;
}

void RenderInterpolation::Capture(const World& world) {
    auto& entries = Entries();
    // Backwards, because Remove moves the last entry into slot i: that one has been visited
    // already, so none is skipped.
    for (size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        Node* n = e.node.Get();
        if (!n) {
            Remove(i);
            continue;
        }
        if (n->GetWorld() != &world) continue;
        const glm::vec3 p = n->Position();
        const glm::quat r = n->Rotation();
        if (e.hasHistory && !e.moved) {
            e.prevPosition = e.currPosition;
            e.prevRotation = e.currRotation;
        } else {
            e.prevPosition = p;
            e.prevRotation = r;
        }
        e.currPosition = p;
        e.currRotation = r;
        e.hasHistory = true;
        e.moved = false;
    }
}

void RenderInterpolation::Prepare(const World& world, float alpha) {
    alpha = glm::clamp(alpha, 0.0f, 1.0f);
    for (Entry& e : Entries()) {
        // Cleared before the checks, so an entry they skip is drawn uncorrected, not with an old
        // frame's matrix.
        e.corrected = false;
        Node* n = e.node.Get();
        if (!n || n->GetWorld() != &world || !e.hasHistory) continue;
        const glm::vec3 p = n->Position();
        const glm::quat r = n->Rotation();
        if (!SamePose(p, r, e.currPosition, e.currRotation)) {
            e.moved = true;  // placed by something other than the fixed step: draw it where it is
            continue;
        }
        // With steps at x = 0 and x = 1 and alpha 0.25 the node draws at 0.25, a correction of
        // -0.75 along x.
        const glm::vec3 drawP = glm::mix(e.prevPosition, e.currPosition, alpha);
        const glm::quat drawR = glm::slerp(e.prevRotation, e.currRotation, alpha);
        if (SamePose(drawP, drawR, p, r)) continue;
        // draw = T(drawP) R(drawR) * inverse(T(p) R(r)): applied on the left of the world matrix, it keeps
        // the node's scale and the subtree's offsets.
        const glm::mat4 drawPose = glm::translate(glm::mat4(1.0f), drawP) * glm::mat4_cast(drawR);
        const glm::mat4 invPose = glm::mat4_cast(glm::conjugate(r)) * glm::translate(glm::mat4(1.0f), -p);
        e.correction = drawPose * invPose;
        e.corrected = true;
    }
}

glm::mat4 RenderInterpolation::DrawMatrix(const Node& node) {
    if (Entries().empty()) return node.LocalToWorld();
    for (const Node* n = &node; n; n = n->Parent())
        if (const Entry* e = Find(n))
            return e->corrected ? e->correction * node.LocalToWorld() : node.LocalToWorld();
    return node.LocalToWorld();
}

void RenderInterpolation::Reset() {
    Entries().clear();
    Index().clear();
}

}  // namespace tw
