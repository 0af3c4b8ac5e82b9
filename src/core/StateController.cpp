/*
 * Holds the main and overlay states and tells listeners when either changes. Both setters go
 * through one helper that shifts the current value into the previous one and reports whether
 * anything changed, so an event is raised only for a real change and listeners already see the new
 * pair.
 */
#include "core/StateController.h"

namespace {
// Going back from InGame to Levels passes `previous` as `next`. Without the copy, the first move
// would turn `next` into InGame and the state would never change.
bool Change(std::string& current, std::string& previous, const std::string& next) {
    if (current == next) return false;
    std::string value = next;  // `next` may be `previous` itself (going back)
    previous = std::move(current);
    current = std::move(value);
    return true;
}
}  // namespace

void StateController::SetState(const std::string& state) {
    if (Change(CurrentState, PreviousState, state)) StateChanged.Raise();
}

void StateController::SetOverlayState(const std::string& state) {
    if (Change(CurrentOverlayState, PreviousOverlayState, state)) OverlayStateChanged.Raise();
}

// Writes both fields directly, so no event is raised and the previous overlay is a valid name too.
// SetOverlayState would raise the event and keep the old value as previous.
void StateController::PreInit() {
    CurrentOverlayState = NoOverlayState;
    PreviousOverlayState = NoOverlayState;
}

void StateController::Reflect(tw::TypeBuilder<StateController>& type) {
    type.Base<LiveCoreObject>()
        .Field("CurrentState", &StateController::CurrentState)
        .Field("LevelsState", &StateController::LevelsState)
        .Field("InGameState", &StateController::InGameState)
        .Field("TutorialState", &StateController::TutorialState)
        .Field("PanicState", &StateController::PanicState)
        .Field("ExtrasState", &StateController::ExtrasState)
        .Field("SettingsState", &StateController::SettingsState)
        .Field("BadgeState", &StateController::BadgeState)
        .Field("AdState", &StateController::AdState)
        .Field("NoOverlayState", &StateController::NoOverlayState)
        .Method("SetState", &StateController::SetState)
        .Method("SetOverlayState", &StateController::SetOverlayState)
        .Method("GoToLevels", &StateController::GoToLevels)
        .Method("FocusOnLevel", &StateController::FocusOnLevel)
        .Method("StartTutorial", &StateController::StartTutorial)
        .Method("ShowPanicOption", &StateController::ShowPanicOption)
        .Method("ShowExtrasPopup", &StateController::ShowExtrasPopup)
        .Method("ShowSettings", &StateController::ShowSettings)
        .Method("ShowAd", &StateController::ShowAd)
        .Method("ShowBadges", &StateController::ShowBadges)
        .Method("HideOverlays", &StateController::HideOverlays);
}

TW_REGISTER_COMPONENT(StateController)
