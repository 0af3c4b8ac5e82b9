#pragma once
#include "core/CoreObject.h"

// A switchable service: the sound, music and haptics switches of the settings.
class Prompter : public CoreObject {
public:
    bool IsEnabled = true;

    virtual void Mute(bool mute) { IsEnabled = !mute; }

    static void Reflect(tw::TypeBuilder<Prompter>& type);
};
