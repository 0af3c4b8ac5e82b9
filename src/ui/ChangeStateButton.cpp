/*
 * Turns a press into one call on the state controller, picked by the authored State once the base
 * button action has run. Home and Scores have names in the table but lead to no call, so a button
 * set to either does the base action alone. Without a state controller the press also ends after
 * the base action.
 */
#include "ui/ChangeStateButton.h"

#include <array>

#include "core/StateController.h"

namespace {
constexpr std::array<tw::EnumName<ChangeStateButton::PossibleState>, 7> kStates{{
    {ChangeStateButton::PossibleState::Home, "Home"},
    {ChangeStateButton::PossibleState::Levels, "Levels"},
    {ChangeStateButton::PossibleState::Scores, "Scores"},
    {ChangeStateButton::PossibleState::InGame, "InGame"},
    {ChangeStateButton::PossibleState::Extras, "Extras"},
    {ChangeStateButton::PossibleState::Settings, "Settings"},
    {ChangeStateButton::PossibleState::CloseOverlay, "CloseOverlay"},
}};
}  // namespace

std::span<const tw::EnumName<ChangeStateButton::PossibleState>> EnumNamesOf(
    ChangeStateButton::PossibleState) {
    return kStates;
}

void ChangeStateButton::DoThing() {
    UIButton::DoThing();
    ::StateController* states = _stateController.Get();
    if (!states) return;
    // There is no default case: a number outside the enum, such as the skipped 4, matches nothing
    // and changes no state.
    switch (State) {
        case PossibleState::Levels:
            states->GoToLevels();
            break;
        case PossibleState::InGame:
            states->FocusOnLevel();
            break;
        case PossibleState::Extras:
            states->ShowExtrasPopup();
            break;
        case PossibleState::Settings:
            states->ShowSettings();
            break;
        case PossibleState::CloseOverlay:
            states->HideOverlays();
            break;
        case PossibleState::Home:
        case PossibleState::Scores:
            break;
    }
}

void ChangeStateButton::Reflect(tw::TypeBuilder<ChangeStateButton>& type) {
    type.Base<UIButton>().Field("State", &ChangeStateButton::State);
}

TW_REGISTER_COMPONENT(ChangeStateButton)
