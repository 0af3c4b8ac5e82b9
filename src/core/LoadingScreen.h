#pragma once
#include <functional>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace tw {
class CanvasGroup;
class Node;
}  // namespace tw
class LogoAnimator;

// The boot's screens: the splash, the animated logo and the "processing" overlay shown while sign-in and
// the save load run. The splash and logo animations drive it through their events (SplashScreen,
// LogoAnimator); the core driver shows the splash, the overlay and reports the end of loading.
class LoadingScreen : public tw::Component {
public:
    using Done = std::function<void()>;

    tw::Ref<tw::Node> _splashObject;
    tw::Ref<tw::Node> _logoObject;
    tw::Ref<tw::CanvasGroup> _logoGroup;
    tw::Ref<tw::CanvasGroup> _processingGroup;
    tw::Ref<::LogoAnimator> _logoAnim;
    float _duration = 0.3f;  // seconds, each fade-out

    void ShowSplash();
    // End of the splash animation: the logo comes on and plays.
    void FinishedSplash();
    void ShowProcessing();
    // The core objects have begun: the logo plays its hide animation.
    void DoneLoading();
    // Fade the logo layer, or the overlay, to nothing; the group's node then goes off and `done` runs.
    void FadeOut(Done done = {});
    void FadeProcessingOut(Done done = {});

    static void Reflect(tw::TypeBuilder<LoadingScreen>& type);

private:
    void Fade(const tw::Ref<tw::CanvasGroup>& group, tw::CoroutineHandle& running, Done done);
    tw::Routine Fading(tw::Ref<tw::CanvasGroup> group, Done done);

    tw::CoroutineHandle _logoFade;
    tw::CoroutineHandle _processingFade;
};
