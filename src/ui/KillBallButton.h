#pragma once
#include "ui/UIButton.h"

namespace tw {
class CanvasRenderer;
}
class SceneCore;
class BallCore;
class ColliderController;
class VictoryZone;
class CoinOperator;

namespace BrassOwl::MenuUI {

// Kills a stuck ball so the level respawns it. Live (icon opaque) from the moment the coin is taken until
// the ball dies or reaches the goal; otherwise a press only runs the base action.
class KillBallButton : public UIButton {
public:
    tw::Ref<tw::CanvasRenderer> _canvasRenderer;  // authored: the icon

    void Awake() override;
    void Activate() override;
    void Deactivate() override;
    void DoThing() override;

    void Assign();
    void Unassign();
    void EnableIcon();
    void DisableIcon();
    bool Killable() const { return _killable; }

    static void Reflect(tw::TypeBuilder<KillBallButton>& type);

private:
    tw::Ref<SceneCore> _activeScene;
    tw::Ref<BallCore> _activeBallCore;
    tw::Ref<ColliderController> _activeColliderController;
    tw::Ref<VictoryZone> _activeVictoryZone;
    tw::Ref<CoinOperator> _operator;
    bool _killable = false;
};

}  // namespace BrassOwl::MenuUI
