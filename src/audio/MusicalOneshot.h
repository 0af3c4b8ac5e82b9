#pragma once
#include <string>

#include "level/TriggerReactor.h"

// Plays the level's musical one-shot, through the core sound prompter, each time the ball enters.
class MusicalOneshot : public TriggerReactor {
public:
    void Prepare() override;
    void Entered() override;

    static void Reflect(tw::TypeBuilder<MusicalOneshot>& type);

private:
    std::string _event;
};
