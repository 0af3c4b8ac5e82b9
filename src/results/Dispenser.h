#pragma once
#include <functional>

#include "level/SceneObject.h"

namespace tw {
class Animator;
}
class Launcher;

// The animated ball dispenser: at its clip's firing frame (the Uncooldown event) it summons the ball,
// turns it to the launcher's aim and fires it.
class Dispenser : public SceneObject {
public:
    tw::Ref<::Launcher> Launcher;  // authored

    // Plays the dispense animation; `onComplete` runs right after the launch (once).
    void DispenseAnim(std::function<void()> onComplete);
    // Animation event: the firing frame.
    void Uncooldown() { CallLaunch(); }
    void CallLaunch();

    void Prepare() override;

    static void Reflect(tw::TypeBuilder<Dispenser>& type);

private:
    tw::Ref<tw::Animator> _animator;  // on this node, found in Prepare
    int _triggerId_Dispense = 0;
    std::function<void()> _onComplete;
};
