#pragma once
#include "core/LiveCoreObject.h"
#include "platform/time/Routine.h"

namespace tw {
class Text;
}

// A label that appears after Delay seconds and fades in over FadeDuration, each time it is activated.
class FadeInText : public LiveCoreObject {
public:
    float Delay = 0.0f;         // seconds
    float FadeDuration = 1.0f;  // seconds

    void Init() override;
    void Activate() override;
    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<FadeInText>& type);

private:
    tw::Routine StartAfterDelay();

    tw::Ref<tw::Text> _text;
    float _timer = 0.0f;
    bool _fading = false;
};
