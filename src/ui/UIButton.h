#pragma once
#include "core/LiveCoreObject.h"

namespace tw {
class Button;
}
class StateController;
class SoundPrompter;
class HapticPrompter;

// Base of every control: a click on its button runs DoThing, which subclasses give their action. The
// base action closes any overlay when the button is marked HideAfterClick.
class UIButton : public LiveCoreObject {
public:
    bool NeededOnTablet = true;     // false: the button's node is removed on tablet screens
    tw::Ref<tw::Button> AltButton;  // optional click source instead of the button on this node
    bool HideAfterClick = false;    // authored

    void Init() override;
    void Finish() override;

    void TryToDoThing();
    virtual void DoThing();

    static void Reflect(tw::TypeBuilder<UIButton>& type);

protected:
    tw::Ref<tw::Button> _button;  // the click source in use
    tw::Ref<::StateController> _stateController;
    tw::Ref<::SoundPrompter> _soundPrompter;
    tw::Ref<::HapticPrompter> _hapticPrompter;
};
