#pragma once
#include <functional>

#include "level/SceneObject.h"

namespace tw {
class Animator;
}

// The animated coin: shows up, drops into the slot, and says when its animation has ended. Its clip
// raises DropSound as the coin hits the slot and InsertAnimOver at its end.
class CoinController : public SceneObject {
public:
    tw::Ref<tw::Animator> _animator;  // the coin's controller, wired in the level

    // Plays the insert animation; `onComplete` runs at its end (once).
    void InsertCoin(std::function<void()> onComplete);
    // Animation events.
    void DropSound();
    void InsertAnimOver();

    void Prepare() override;

    static void Reflect(tw::TypeBuilder<CoinController>& type);

private:
    int _insertId = 0;
    std::function<void()> _onComplete;
};
