#pragma once
#include "level/Interactable.h"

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

protected:
    float _trueOutput = 0.0f;  // linear progress 0..1 before easing
    float _trueOutputOnDeactivation = 0.0f;
};
