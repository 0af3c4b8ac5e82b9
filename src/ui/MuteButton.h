#pragma once
#include "ui/UIButton.h"

namespace tw {
class Text;
}

// A development switch that pauses all audio; it starts muted. Its label says what a press will do.
class MuteButton : public UIButton {
public:
    bool Muted = false;
    tw::Ref<tw::Text> Text;  // authored

    void Init() override;
    void DoThing() override;
    void Mute();
    void Unmute();
    void Toggle();

    static void Reflect(tw::TypeBuilder<MuteButton>& type);
};
