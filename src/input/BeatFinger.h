#pragma once
#include "input/BeatInput.h"
#include "platform/event/Event.h"

// A signal that rises and falls on chosen beats of two alternating phases.
class BeatFinger : public BeatInput {
public:
    float IncreaseSpeed = 1.0f;
    float DecreaseSpeed = 1.0f;
    bool GoingUp = false;
    int UpInterval = 1;
    int DownInterval = 1;
    int UpBeat = 0;
    int DownBeat = 0;
    tw::Event<bool> ChangedDirection;

    void CountBeat() override;
    void CommenceFixedUpdate() override;
    void ChangeDirection(bool up);
    void Increase();
    void Decrease();

    static void Reflect(tw::TypeBuilder<BeatFinger>& type);

private:
    bool _needToIncreaseOutput = false;
    bool _needToDecreaseOutput = false;
};
