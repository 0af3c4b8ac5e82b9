#pragma once
#include "ui/UIButton.h"

namespace tw {
class Animator;
}

namespace BrassOwl::MenuUI {

// The holder of the coin button: emerges (animation bool "emerged") while a level or the tutorial is
// played and retracts otherwise.
class DispenseButtonAnchor : public UIButton {
public:
    tw::Ref<tw::Animator> _animator;  // authored

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void CheckState();
    void Emerge();
    void Retract();
    bool Emerged() const { return _emerged; }

    static void Reflect(tw::TypeBuilder<DispenseButtonAnchor>& type);

private:
    tw::Ref<::StateController> _state;
    bool _emerged = false;
    int _emergedId = 0;
};

}  // namespace BrassOwl::MenuUI
