#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"

class StateController;

// The level carousel. So far its focus handling: leaving a focused level returns the game to the levels
// screen and tells the listeners (the level selector, the scene director, the audio listener).
class Scroller : public LiveCoreObject {
public:
    float Needle = 0.0f;         // 0..1 along the row of levels
    bool Focused = false;        // between Focus and Unfocus
    std::vector<float> Grooves;  // the needle value of each level

    int TargetGroove() const { return _targetLevel; }
    void TargetGroove(int level) { _targetLevel = level; }
    void SetTargetGroove(int target) {
        _lastLevel = _targetLevel;
        _targetLevel = target;
    }

    tw::Event<> FocusEvent;
    tw::Event<> UnfocusEvent;
    tw::Event<> Flicked;
    tw::Event<> Settled;
    tw::Event<int> NearestLevelHasChanged;

    void Init() override;
    // Back to the levels state with no overlay; unconditional.
    void Unfocus();

    static void Reflect(tw::TypeBuilder<Scroller>& type);

private:
    tw::Ref<::StateController> _stateController;
    int _targetLevel = 0;
    int _lastLevel = 0;
};
