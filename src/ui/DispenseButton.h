#pragma once
#include "ui/UIButton.h"

namespace tw {
class Animator;
class GraphicRaycaster;
}  // namespace tw
class CoinOperator;
class GameStats;

namespace BrassOwl::MenuUI {

// The coin button of the HUD: ready (touchable, grown by its animation's "ready") when a level is entered
// and whenever the level's slot awaits a coin; a press inserts the coin and turns it off, so one press
// gives one release.
class DispenseButton : public UIButton {
public:
    tw::Ref<tw::Animator> _animator;           // authored
    tw::Ref<tw::GraphicRaycaster> _raycaster;  // authored: the button's own touch raycaster, if any

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void DoThing() override;

    void AssignOperator();
    void UnAssignOperator();
    void TurnOn();
    void TurnOff();
    void CheckState();
    bool Ready() const { return _ready; }

    static void Reflect(tw::TypeBuilder<DispenseButton>& type);

private:
    void SetTouchable(bool on);

    tw::Ref<::CoinOperator> _operator;
    tw::Ref<::StateController> _state;
    tw::Ref<::GameStats> _gameStats;
    bool _ready = false;
    int _readyId = 0;
};

}  // namespace BrassOwl::MenuUI
