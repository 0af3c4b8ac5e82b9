/*
 * Follows one pointer press through the UI of a world, from hit test to click or drag.
 * OnPointerDown raycasts for the topmost element and fixes the down, up, click and drag handlers
 * for the whole press; OnInput feeds the moves of the same pointer source to Move, which may start
 * a drag and cancel the click; OnPointerUp sends the last events and clears the state. Raycast
 * goes through the canvases in reverse drawing order and walks their nodes, with LocalPoint
 * turning the pixel into an element's own space.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/GraphicRaycaster.h"

namespace tw {

namespace {
// The nearest node from `node` up to the canvas root with an active, enabled handler of kind H.
template <class H>
Component* FindHandler(Node* node) {
    // Stops after the root canvas's node has been searched, so handlers on the root itself are
    // found but none above it.
    for (Node* n = node; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return c;
        }
        if (n->GetComponent<Canvas>() && n->GetComponent<Canvas>()->IsRootCanvas()) break;
    }
    return nullptr;
}

template <class H, class F>
void Send(const Ref<Component>& target, F&& call) {
    // An empty target is skipped, so callers needn't check whether a handler was found.
    if (Component* c = target.Get())
        if (H* h = dynamic_cast<H*>(c)) call(*h);
}

// Depth first, in drawing order; the last hit is the topmost.
template <class LocalPointOf>
void HitWalk(Node& node, bool blocks, const LocalPointOf& local, CanvasRenderer*& hit, bool isRoot) {
    // ActiveSelf is enough, since the walk only gets here through active parents and Raycast has
    // checked the root.
    if (!node.ActiveSelf()) return;
    if (!isRoot)
        if (const Canvas* nested = node.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    if (const CanvasGroup* g = node.GetComponent<CanvasGroup>(); g && g->Enabled())
        blocks = blocks && g->BlocksRaycasts;
    if (blocks) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            auto* r = dynamic_cast<CanvasRenderer*>(node.ComponentAt(i));
            if (!r || !r->IsActiveAndEnabled() || !r->IsRaycastTarget()) continue;
            glm::vec2 p;
            // No early exit: components and children visited later overwrite the hit, as they are
            // drawn later.
            if (local(node.LocalToWorld(), p) && r->HitTest(p)) hit = r;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        HitWalk(*node.Child(i), blocks, local, hit, false);
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    canvases_.reserve(32);
    cameras_.reserve(8);
    // Both registrations hold this object's address, so the destructor has to undo them.
    Input::AddPointerTarget(this);
    Input::Events().Subscribe(this, &EventSystem::OnInput);
}

EventSystem::~EventSystem() {
    Input::Events().Unsubscribe(this, &EventSystem::OnInput);
    Input::RemovePointerTarget(this);
}

Camera* EventSystem::EventCamera(const Canvas& canvas) const {
    // This also lets a world-space canvas name its camera; the culling mask is only checked for
    // the fallback below.
    if (Camera* c = canvas.ActiveCamera()) return c;
    Camera::AllCameras(world_, cameras_);
    // The camera drawn last that sees the canvas's layer.
    for (size_t i = cameras_.size(); i-- > 0;)
        if (cameras_[i]->CullingMask & (1u << (canvas.GetNode()->Layer() & 31))) return cameras_[i];
    return nullptr;
}

bool EventSystem::LocalPoint(const Canvas& canvas, const glm::mat4& toWorld, const glm::vec2& pixel,
                             glm::vec2& out) const {
    const glm::mat4 inv = glm::inverse(toWorld);
    if (canvas.DrawsAsOverlay()) {
        out = glm::vec2(inv * glm::vec4(pixel, 0.0f, 1.0f));
        return true;
    }
    const Camera* cam = EventCamera(canvas);
    if (!cam) return false;
    const Ray ray = cam->ScreenPointToRay(pixel);
    // Where the ray meets the element's plane, in its own space.
    const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
    // w = 0 leaves translation out of a direction. The result isn't normalised, so t means the
    // same in world and local space: o.z = -10 and d.z = 2 give t = 5.
    const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    if (std::abs(d.z) < 1e-9f) return false;
    const float t = -o.z / d.z;
    // The plane lies behind the ray's origin.
    if (t < 0.0f) return false;
    out = glm::vec2(o + d * t);
    return true;
}

CanvasRenderer* EventSystem::Raycast(const glm::vec2& pixel) {
    Canvas::RootCanvases(world_, canvases_);
    // Overlays first (they are drawn over everything), each class from the highest sorting order down.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = canvases_.size(); i-- > 0;) {
            Canvas& c = *canvases_[i];
            if (c.DrawsAsOverlay() != (pass == 0) || !c.IsActiveAndEnabled()) continue;
            const GraphicRaycaster* ray = c.GetNode()->GetComponent<GraphicRaycaster>();
            if (!ray || !ray->IsActiveAndEnabled()) continue;
            CanvasRenderer* hit = nullptr;
            HitWalk(
                *c.GetNode(), true,
                [&](const glm::mat4& m, glm::vec2& p) { return LocalPoint(c, m, pixel, p); }, hit, true);
            if (hit) return hit;
        }
    }
    return nullptr;
}

bool EventSystem::ContainsScreenPoint(const glm::vec2& pixel) const {
    // The cast is for Raycast's signature; of this object it changes just the mutable canvas and
    // camera lists.
    return const_cast<EventSystem*>(this)->Raycast(pixel) != nullptr;
}

void EventSystem::OnPointerDown(const PointerEventData& data) {
    CanvasRenderer* hit = Raycast(data.position);
    if (!hit) return;
    Node* node = hit->GetNode();
    pressed_ = true;
    dragging_ = false;
    source_ = data.source;
    pressedNode_ = node;
    event_ = {};
    event_.position = event_.pressPosition = data.position;
    event_.source = data.source;
    event_.pressed = node;
    // The handlers are looked up before the callback runs, so changes OnPointerDown makes to the
    // tree don't redirect this press.
    downHandler_ = FindHandler<PointerDownHandler>(node);
    upHandler_ = FindHandler<PointerUpHandler>(node);
    clickHandler_ = FindHandler<PointerClickHandler>(node);
    dragHandler_ = FindHandler<DragHandler>(node);
    eligibleForClick_ = true;
    Send<PointerDownHandler>(downHandler_, [&](PointerDownHandler& h) { h.OnPointerDown(event_); });
}

void EventSystem::OnInput(const InputEvent& e) {
    if (pressed_ && e.kind == InputEvent::Kind::PointerMove && e.source == source_) Move(e.position);
}

void EventSystem::Move(const glm::vec2& position) {
    event_.delta = position - event_.position;
    event_.position = position;
    // Releasing where the pointer last was therefore sends no extra drag event.
    if (event_.delta == glm::vec2(0.0f)) return;
    // Distance is taken from the press, not from the last move: with a threshold of 10, two moves
    // of 6 pixels to the right start the drag on the second, at 12.
    if (!dragging_ && dragHandler_ && glm::distance(position, event_.pressPosition) >= DragThreshold) {
        dragging_ = true;
        event_.dragging = true;
        if (Component* begin = FindHandler<BeginDragHandler>(pressedNode_.Get()))
            if (auto* h = dynamic_cast<BeginDragHandler*>(begin)) h->OnBeginDrag(event_);
        // A drag taken by something else than the press ends the press without a click.
        if (dragHandler_.Get() != downHandler_.Get() && dragHandler_.Get() != clickHandler_.Get()) {
            Send<PointerUpHandler>(upHandler_, [&](PointerUpHandler& h) { h.OnPointerUp(event_); });
            eligibleForClick_ = false;
            // Keeps OnPointerUp from sending a second up.
            upHandler_.Reset();
        }
    }
    if (dragging_) Send<DragHandler>(dragHandler_, [&](DragHandler& h) { h.OnDrag(event_); });
}

void EventSystem::OnPointerUp(const PointerEventData& data) {
    if (!pressed_) return;
    // The release may lie away from the last move; this step can still start a drag and cancel the
    // click.
    Move(data.position);
    event_.position = data.position;
    pressed_ = false;
    Send<PointerUpHandler>(upHandler_, [&](PointerUpHandler& h) { h.OnPointerUp(event_); });
    if (eligibleForClick_ && clickHandler_) {
        CanvasRenderer* hit = Raycast(data.position);
        // Handlers are compared, not elements: pressing a button's label and releasing on its
        // background still clicks.
        if (hit && FindHandler<PointerClickHandler>(hit->GetNode()) == clickHandler_.Get())
            Send<PointerClickHandler>(clickHandler_,
                                      [&](PointerClickHandler& h) { h.OnPointerClick(event_); });
    }
    if (dragging_) {
        if (Component* end = FindHandler<EndDragHandler>(pressedNode_.Get()))
            if (auto* h = dynamic_cast<EndDragHandler*>(end)) h->OnEndDrag(event_);
    }
    dragging_ = false;
    downHandler_.Reset();
    upHandler_.Reset();
    clickHandler_.Reset();
    dragHandler_.Reset();
    pressedNode_.Reset();
}

}  // namespace tw
