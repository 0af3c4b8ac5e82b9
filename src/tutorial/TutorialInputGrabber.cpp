#include "tutorial/TutorialInputGrabber.h"

#include "input/FingerPulse.h"
#include "input/FingerTimer.h"
#include "platform/scene/World.h"
#include "tutorial/ControlsTips.h"

void TutorialInputGrabber::Activate() {
    const tw::World* world = GetWorld();
    ControlsTips* tips = world ? world->FindObjectOfType<ControlsTips>() : nullptr;
    if (tips) tips->SetInputs(Tap.Get(), HoldAndRelease.Get());
}

void TutorialInputGrabber::Reflect(tw::TypeBuilder<TutorialInputGrabber>& type) {
    type.Base<SceneObject>()
        .Field("Tap", &TutorialInputGrabber::Tap)
        .Field("HoldAndRelease", &TutorialInputGrabber::HoldAndRelease);
}

TW_REGISTER_COMPONENT(TutorialInputGrabber)
