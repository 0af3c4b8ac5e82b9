/*
 * Sizes a row of notches from the scroller's needle on each core update. Init takes the shared
 * objects from the hub, Begin subscribes to state changes, and Finish undoes that subscription.
 */
#include "navigation/LevelGauge.h"

#include <cmath>

#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/Scroller.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

void LevelGauge::Init() {
    if (!GameCore) return;
    _stateController = GameCore->StateController;
    _levelLoader = GameCore->LevelLoader;
    _scroller = GameCore->Scroller;
}

void LevelGauge::Begin() {
    LiveCoreObject::Begin();
    // The scroller fills Grooves in its own Init, so this count is only right once that has run.
    _grooveCount = _scroller ? static_cast<int>(_scroller->Grooves.size()) : 0;
    if (_stateController) {
        // A pointer to a virtual member dispatches virtually: a subclass's markers are what refreshes.
        _stateController->StateChanged.Subscribe(this, &LevelGauge::UpdateMarkers);
        // Remembers which controller was subscribed to, so Finish unsubscribes from that one.
        _subscribed = _stateController;
    }
}

void LevelGauge::Finish() {
    if (_subscribed) _subscribed->StateChanged.Unsubscribe(this, &LevelGauge::UpdateMarkers);
    _subscribed = {};
}

void LevelGauge::CoreUpdate() {
    if (!_scroller) return;
    const std::vector<float>& grooves = _scroller->Grooves;
    // Notches without a groove, or grooves without a notch, are left alone.
    const size_t count = std::min(grooves.size(), Notches.size());
    for (size_t i = 0; i < count; ++i) {
        tw::RectTransform* notch = Notches[i].Get();
        if (!notch) continue;
        // With the needle at 0.5 and a groove at 0.25, the curve is read at 0.75.
        const float s = Ease(1.0f - std::fabs(_scroller->Needle - grooves[i]));
        notch->GetNode()->SetLocalScale(glm::vec3(s));
    }
}

void LevelGauge::Reflect(tw::TypeBuilder<LevelGauge>& type) {
    type.Base<LiveCoreObject>().Field("Notches", &LevelGauge::Notches).Field("Ease", &LevelGauge::Ease);
}

TW_REGISTER_COMPONENT(LevelGauge)
