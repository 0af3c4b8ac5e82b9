/*
 * The node's rectangle and scale as found at Awake are kept as the portrait placement, and the
 * landscape one is built from the fields. Each Update compares the screen's shape with the last
 * one applied and writes a placement only when it has changed.
 */
#include "ui/OrientationLayout.h"

#include "platform/os/Screen.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

OrientationLayout::OrientationLayout() : tw::Component(tw::TickUpdate) {}

// The portrait copy must be taken before the first Apply overwrites the rectangle. With _landscape
// false, the Update call that follows places the node at once on a wide screen and leaves it alone
// on a tall one.
void OrientationLayout::Awake() {
    const tw::RectTransform& r = tw::RectTransform::Of(*GetNode());
    _portrait = {r.AnchorMin, r.AnchorMax, r.Pivot, r.AnchoredPosition, r.SizeDelta, GetNode()->LocalScale()};
    _landscape = false;
    Update();
}

void OrientationLayout::Update() {
    // A square screen counts as portrait.
    const bool landscape = tw::Screen::Width() > tw::Screen::Height();
    if (landscape == _landscape) return;
    _landscape = landscape;
    // Only x and y take LandscapeScale; z keeps its portrait value.
    Apply(landscape ? Placement{LandscapeAnchorMin, LandscapeAnchorMax, LandscapePivot, LandscapePosition,
                                LandscapeSize, glm::vec3(LandscapeScale, LandscapeScale, _portrait.scale.z)}
                    : _portrait);
}

void OrientationLayout::Apply(const Placement& p) {
    tw::RectTransform& r = tw::RectTransform::Of(*GetNode());
    r.AnchorMin = p.anchorMin;
    r.AnchorMax = p.anchorMax;
    r.Pivot = p.pivot;
    r.AnchoredPosition = p.position;
    r.SizeDelta = p.size;
    GetNode()->SetLocalScale(p.scale);
}

void OrientationLayout::Reflect(tw::TypeBuilder<OrientationLayout>& type) {
    type.Field("LandscapeAnchorMin", &OrientationLayout::LandscapeAnchorMin)
        .Field("LandscapeAnchorMax", &OrientationLayout::LandscapeAnchorMax)
        .Field("LandscapePivot", &OrientationLayout::LandscapePivot)
        .Field("LandscapePosition", &OrientationLayout::LandscapePosition)
        .Field("LandscapeSize", &OrientationLayout::LandscapeSize)
        .Field("LandscapeScale", &OrientationLayout::LandscapeScale);
}

TW_REGISTER_COMPONENT(OrientationLayout)
