#pragma once
#include "level/Interactable.h"
#include "platform/scene/Object.h"

// A continuous signal for contraptions, nominally 0..1, read as a plain field every step. A source
// resumes its progress where it stood when its level was last deactivated.
class InputSource : public Interactable {
public:
    float Output = 0.0f;
    // Running sum of |change of Output|; kept by the beat-synchronised sources only.
    float CumulativeOutput = 0.0f;

    void Activate() override;
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<InputSource>& type);

    // An optional source's signal: its Output (or CumulativeOutput), 0 while none is assigned.
    static float OutputOf(const tw::Ref<InputSource>& source) {
        const InputSource* s = source.Get();
        return s ? s->Output : 0.0f;
    }
    static float CumulativeOutputOf(const tw::Ref<InputSource>& source) {
        const InputSource* s = source.Get();
        return s ? s->CumulativeOutput : 0.0f;
    }

protected:
    float _trueOutput = 0.0f;  // linear progress 0..1 before easing
    float _trueOutputOnDeactivation = 0.0f;
};
