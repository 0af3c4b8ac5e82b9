/*
 * Focuses or unfocuses the carousel on a press, as the authored State says. The scroller is taken
 * from the hub once, at Init, and without it a press runs only the base action.
 */
#include "ui/ChangeLevelFocusButton.h"

#include <array>

#include "core/GameCore.h"
#include "navigation/Scroller.h"

namespace {
// A new state needs a row here and a larger array size.
constexpr std::array<tw::EnumName<ChangeLevelFocusButton::PossibleState>, 2> kFocusStates{{
    {ChangeLevelFocusButton::PossibleState::Focus, "Focus"},
    {ChangeLevelFocusButton::PossibleState::Unfocus, "Unfocus"},
}};
}  // namespace

// The argument only selects the overload by its type; its value is not used.
std::span<const tw::EnumName<ChangeLevelFocusButton::PossibleState>> EnumNamesOf(
    ChangeLevelFocusButton::PossibleState) {
    return kFocusStates;
}

void ChangeLevelFocusButton::Init() {
    UIButton::Init();
    if (GameCore) _scroller = GameCore->Scroller;
}

void ChangeLevelFocusButton::DoThing() {
    UIButton::DoThing();
    ::Scroller* scroller = _scroller.Get();
    if (!scroller) return;
    if (State == PossibleState::Focus)
        scroller->Focus();
    else
        scroller->Unfocus();
}

void ChangeLevelFocusButton::Reflect(tw::TypeBuilder<ChangeLevelFocusButton>& type) {
    type.Base<UIButton>().Field("State", &ChangeLevelFocusButton::State);
}

TW_REGISTER_COMPONENT(ChangeLevelFocusButton)
