#pragma once
#include <vector>

#include "level/TriggerReactor.h"

namespace tw {
class Animator;
class Node;
}  // namespace tw

// The rocket: when the ball enters, shuts its door ("shutdoor" on its animator) and takes the ball out
// of play without killing it. Development keys: B launches ("blast"), R swaps the TurnOn and TurnOff nodes
// in and out.
class RocketAnimation : public TriggerReactor {
public:
    std::vector<tw::Ref<tw::Node>> TurnOn;
    std::vector<tw::Ref<tw::Node>> TurnOff;

    void Prepare() override;
    void Entered() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<RocketAnimation>& type);

private:
    tw::Ref<tw::Animator> _animator;
};
