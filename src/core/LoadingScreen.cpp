/*
 * Switches the boot's layers on and fades them out. The logo and the processing overlay share one
 * fade routine but keep separate handles, so both can fade at once while a new fade of the same
 * group replaces the old. A fade switches the group's node off before it runs its callback, so
 * whatever follows starts with the layer gone.
 */
#include "core/LoadingScreen.h"

#include <algorithm>

#include "core/LogoAnimator.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"

void LoadingScreen::ShowSplash() {
    if (tw::Node* splash = _splashObject.Get()) splash->SetActive(true);
    // A finished fade leaves the alpha at 0, which would keep the logo invisible on a second
    // showing.
    if (tw::CanvasGroup* logo = _logoGroup.Get()) logo->Alpha = 1.0f;
}

void LoadingScreen::FinishedSplash() {
    // Switching the node on starts its animator in the logo's first state.
    if (tw::Node* logo = _logoObject.Get())
        logo->SetActive(true);
    else
        tw::Log::Error("<color=red>Assign _logoObject</color>");
}

void LoadingScreen::ShowProcessing() {
    tw::CanvasGroup* group = _processingGroup.Get();
    if (!group) return;
    StopCoroutine(_processingFade);  // a fade still running would switch it off again
    group->GetNode()->SetActive(true);
    group->Alpha = 1.0f;
}

void LoadingScreen::DoneLoading() {
    if (::LogoAnimator* logo = _logoAnim.Get())
        logo->HideAnim();
    else
        tw::Log::Error("<color=red>Assign _logoAnim</color>");
}

void LoadingScreen::FadeOut(Done done) {
    Fade(_logoGroup, _logoFade, std::move(done));
}

void LoadingScreen::FadeProcessingOut(Done done) {
    Fade(_processingGroup, _processingFade, std::move(done));
}

// Stopping the earlier fade also drops its `done`, which is called only by a fade that reaches its
// end.
void LoadingScreen::Fade(const tw::Ref<tw::CanvasGroup>& group, tw::CoroutineHandle& running, Done done) {
    // One fade per group: a second one takes over from where the alpha is.
    StopCoroutine(running);
    running = StartCoroutine(Fading(group, std::move(done)));
}

// Both parameters are taken by value, because the routine needs its own copies across frames.
tw::Routine LoadingScreen::Fading(tw::Ref<tw::CanvasGroup> group, Done done) {
    // Falls from 1 at time 0 to 0 at time 1, so elapsed time is scaled to that range: with
    // _duration at 0.3, 0.15 seconds is looked up at 0.5.
    const tw::AnimationCurve ease = tw::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    float elapsed = 0.0f;
    // A _duration of 0 skips the loop, and with it the division; the group then goes off at once.
    while (elapsed < _duration) {
        if (tw::CanvasGroup* g = group.Get()) g->Alpha = ease(std::clamp(elapsed / _duration, 0.0f, 1.0f));
        const tw::World* world = GetWorld();
        elapsed += world ? world->Time().DeltaTime() : 0.0f;
        co_await tw::NextFrame{};
    }
    if (tw::CanvasGroup* g = group.Get()) {
        // The loop's last write came before elapsed reached _duration, so the end value is set
        // here.
        g->Alpha = 0.0f;
        g->GetNode()->SetActive(false);
    }
    // Runs even when the group is missing, so a caller waiting for the fade still goes on.
    if (done) done();
}

void LoadingScreen::Reflect(tw::TypeBuilder<LoadingScreen>& type) {
    type.Field("_splashObject", &LoadingScreen::_splashObject)
        .Field("_logoObject", &LoadingScreen::_logoObject)
        .Required()
        .Field("_logoGroup", &LoadingScreen::_logoGroup)
        .Field("_processingGroup", &LoadingScreen::_processingGroup)
        .Field("_logoAnim", &LoadingScreen::_logoAnim)
        .Required()
        .Field("_duration", &LoadingScreen::_duration)
        .Method("ShowSplash", &LoadingScreen::ShowSplash)
        .Method("FinishedSplash", &LoadingScreen::FinishedSplash)
        .Method("ShowProcessing", &LoadingScreen::ShowProcessing)
        .Method("DoneLoading", &LoadingScreen::DoneLoading);
}

TW_REGISTER_COMPONENT(LoadingScreen)
