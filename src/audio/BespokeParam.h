#pragma once
#include <string>

#include "audio/BespokeSoundOnInput.h"

class InputSource;

// Sets the emitter's parameter ParamName to 1 while the finger is down and to 0 when it lifts.
class BespokeParam : public BespokeSoundOnInput {
public:
    tw::Ref<InputSource> Input;
    std::string ParamName;
    tw::Ref<tw::AudioEmitter> Emitter;

    void OnTap() override;
    void OnRelease() override;

    static void Reflect(tw::TypeBuilder<BespokeParam>& type);
};
