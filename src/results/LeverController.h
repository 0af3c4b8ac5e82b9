#pragma once
#include <functional>

#include "level/SceneObject.h"

namespace tw {
class Animator;
}

// A lever with the coin's completion pattern: pulling sets "PullDown" on the animator of its node; the
// clip's end event LeverAnimFinished runs the callback.
class LeverController : public SceneObject {
public:
    void PullLever(std::function<void()> onComplete);
    // Animation event.
    void LeverAnimFinished();

    void Prepare() override;

    static void Reflect(tw::TypeBuilder<LeverController>& type);

private:
    tw::Ref<tw::Animator> _animator;
    int _pullId = 0;
    std::function<void()> _onComplete;
};
