#pragma once
#include <span>

#include "platform/reflect/FieldCodec.h"
#include "ui/UIButton.h"

class Scroller;

// Focuses the carousel's level (the play arrow) or unfocuses it, after the base action.
class ChangeLevelFocusButton : public UIButton {
public:
    enum class PossibleState : int { Focus = 0, Unfocus = 1 };
    PossibleState State = PossibleState::Focus;

    void Init() override;
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ChangeLevelFocusButton>& type);
    friend std::span<const tw::EnumName<PossibleState>> EnumNamesOf(PossibleState);

private:
    tw::Ref<::Scroller> _scroller;
};
