#pragma once
#include <functional>
#include <span>

#include "platform/event/Event.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// One step of a tutorial as content may list it: the gesture it asks for and whether it has been done.
class TutorialStep : public tw::Component {
public:
    enum class FingerGesture : int { Tap = 0, Hold = 1, SwipeLeft = 2, SwipeDown = 3 };

    bool Done = false;
    FingerGesture Gesture = FingerGesture::Tap;
    tw::Event<> Step;

    TutorialStep() = default;
    // `step`, when given, hears Step for as long as this step lives.
    TutorialStep(bool done, FingerGesture gesture, std::function<void()> step);

    void Complete() { Done = true; }

    static void Reflect(tw::TypeBuilder<TutorialStep>& type);
    friend std::span<const tw::EnumName<FingerGesture>> EnumNamesOf(FingerGesture);
};
