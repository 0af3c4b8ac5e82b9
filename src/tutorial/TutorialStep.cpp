#include "tutorial/TutorialStep.h"

#include <array>

namespace {
using Gesture = TutorialStep::FingerGesture;
constexpr std::array<tw::EnumName<Gesture>, 4> kGestures{{
    {Gesture::Tap, "Tap"},
    {Gesture::Hold, "Hold"},
    {Gesture::SwipeLeft, "SwipeLeft"},
    {Gesture::SwipeDown, "SwipeDown"},
}};
}  // namespace

std::span<const tw::EnumName<Gesture>> EnumNamesOf(Gesture) {
    return kGestures;
}

TutorialStep::TutorialStep(bool done, FingerGesture gesture, std::function<void()> step)
    : Done(done), Gesture(gesture) {
    if (step) Step.Subscribe(this, std::move(step));
}

void TutorialStep::Reflect(tw::TypeBuilder<TutorialStep>& type) {
    type.Field("Done", &TutorialStep::Done)
        .Field("Gesture", &TutorialStep::Gesture)
        .Method("Complete", &TutorialStep::Complete);
}

TW_REGISTER_COMPONENT(TutorialStep)
