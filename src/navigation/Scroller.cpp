#include "navigation/Scroller.h"

#include "core/GameCore.h"
#include "core/StateController.h"

void Scroller::Init() {
    if (GameCore) _stateController = GameCore->StateController;
}

void Scroller::Unfocus() {
    Focused = false;
    if (_stateController) {
        _stateController->SetState(_stateController->LevelsState);
        _stateController->SetOverlayState(_stateController->NoOverlayState);
    }
    UnfocusEvent.Raise();
}

void Scroller::Reflect(tw::TypeBuilder<Scroller>& type) {
    type.Base<LiveCoreObject>().Method("Unfocus", &Scroller::Unfocus);
}

TW_REGISTER_COMPONENT(Scroller)
