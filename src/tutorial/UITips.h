#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "tutorial/GestureAnim.h"

namespace tw {
class Animator;
}
class TutorialTeacher;

// The animated gesture tips of the core interface (the swipe along the level row is the fourth). Each
// tip is a bool parameter of its animation controller; several may play at once, all are cleared
// together.
class UITips : public LiveCoreObject {
public:
    tw::Ref<TutorialTeacher> TutorialManager;  // authored
    std::vector<GestureAnim> Anims;            // one per controller parameter, built at Activate

    void Activate() override;

    void PlayTipAnim(int animNumber);
    void ToggleTip(int animParam, bool show);
    void PlayNoTipAnim() { FalsifyAllParams(); }
    void FalsifyAllParams();
    // Whether the tip of Anims[animNumber] is playing; false for a number beyond Anims.
    bool IsPlaying(int animNumber) const;

    static void Reflect(tw::TypeBuilder<UITips>& type);

private:
    tw::Ref<tw::Animator> _animator;
};
