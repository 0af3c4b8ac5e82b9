#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/anim/AnimationCurve.h"

namespace tw {
class RectTransform;
}
class StateController;
class LevelLoader;
class Scroller;

// A row of notches, one per level, each scaled by how near the needle is to its level: notch i gets the
// uniform scale Ease(1 − |Needle − Grooves[i]|), the argument in needle units (the whole row is 0..1).
class LevelGauge : public LiveCoreObject {
public:
    std::vector<tw::Ref<tw::RectTransform>> Notches;                   // authored: one per level
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);  // authored
    int _grooveCount = 0;

    void Init() override;
    void Begin() override;
    void Finish() override;
    void CoreUpdate() override;
    // Refreshes the markers on every state change; nothing to refresh in a plain gauge.
    virtual void UpdateMarkers() {}

    static void Reflect(tw::TypeBuilder<LevelGauge>& type);

protected:
    tw::Ref<::StateController> _stateController;
    tw::Ref<::LevelLoader> _levelLoader;
    tw::Ref<::Scroller> _scroller;

private:
    tw::Ref<::StateController> _subscribed;
};
