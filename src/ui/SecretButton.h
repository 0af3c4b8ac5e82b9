#pragma once
#include "platform/time/Routine.h"
#include "ui/UIButton.h"

namespace BrassOwl::MenuUI {

// A hidden control that unlocks after TapsNeeded taps within TimeLimit seconds of the first one; the
// count is lost when the window ends.
class SecretButton : public UIButton {
public:
    int TapsNeeded = 5;
    float TimeLimit = 2.0f;  // seconds
    int Counter = 0;

    void DoThing() override;
    // Removes the button's node.
    virtual void Unlock();
    bool WindowRunning() const { return _timeStarted; }

    static void Reflect(tw::TypeBuilder<SecretButton>& type);

private:
    tw::Routine Window();

    bool _timeStarted = false;
};

}  // namespace BrassOwl::MenuUI
