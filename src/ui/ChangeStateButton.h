#pragma once
#include <span>

#include "platform/reflect/FieldCodec.h"
#include "ui/UIButton.h"

// A button that only changes the UI state: after the base action, the state change of its State.
class ChangeStateButton : public UIButton {
public:
    enum class PossibleState : int {
        Home = 0,
        Levels = 1,
        Scores = 2,
        InGame = 3,
        Extras = 5,
        Settings = 6,
        CloseOverlay = 7
    };
    PossibleState State = PossibleState::Home;

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ChangeStateButton>& type);
    friend std::span<const tw::EnumName<PossibleState>> EnumNamesOf(PossibleState);
};
