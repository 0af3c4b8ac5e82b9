/*
 * Places a dot between two end markers by reading the needle through a curve on each update.
 * MakeCurve can rebuild that curve from the scroller's grooves, so the grooves must be filled
 * before it is called.
 */
#include "navigation/MoveAlongScroller.h"

#include <algorithm>
#include <vector>

#include "navigation/Scroller.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

MoveAlongScroller::MoveAlongScroller() : tw::Component(tw::TickUpdate) {}

void MoveAlongScroller::Awake() {
    _rect = &tw::RectTransform::Of(*GetNode());
}

void MoveAlongScroller::Update() {
    if (!Scroller || !_rect || !FirstDot || !LastDot) return;
    // Keeps the dot between the end markers even where the curve leaves 0..1, as a made curve can
    // through its extra last key.
    const float t = std::clamp(Stairs(Scroller->Needle), 0.0f, 1.0f);
    const glm::vec2 first = FirstDot->AnchoredPosition;
    _rect->AnchoredPosition = first + (LastDot->AnchoredPosition - first) * t;
}

void MoveAlongScroller::MakeCurve() {
    const int n = Scroller ? static_cast<int>(Scroller->Grooves.size()) : 0;
    tw::Log::Debug(tw::Format("{0} grooves", n));
    // Fewer than two grooves have no gap to step by: the dot stays on the first marker.
    const float gap = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    std::vector<tw::Keyframe> keys;
    // Runs one step past the last groove, so the curve continues beyond needle 1. Without a gap it
    // makes the single key (0, 0).
    for (int i = 0; i <= (n > 1 ? n : 0); ++i) {
        const float at = static_cast<float>(i) * gap;
        keys.emplace_back(at, at);
        tw::Log::Debug(tw::Format("key {0} is {1}, {2}. ", i, at, at));
    }
    // The first key stays at time 0. Three grooves give times 0, 0.25, 0.75 and 1.25 for values 0,
    // 0.5, 1 and 1.5.
    for (size_t i = 1; i < keys.size(); ++i)
        keys[i].time -= gap * 0.5f;
    Stairs.SetKeys(std::move(keys));
}

void MoveAlongScroller::Reflect(tw::TypeBuilder<MoveAlongScroller>& type) {
    type.Field("Scroller", &MoveAlongScroller::Scroller)
        .Field("FirstDot", &MoveAlongScroller::FirstDot)
        .Field("LastDot", &MoveAlongScroller::LastDot)
        .Field("Stairs", &MoveAlongScroller::Stairs)
        .Method("MakeCurve", &MoveAlongScroller::MakeCurve);
}

TW_REGISTER_COMPONENT(MoveAlongScroller)
