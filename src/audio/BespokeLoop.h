#pragma once
#include <span>

#include "audio/BespokeSoundOnInput.h"
#include "platform/reflect/FieldCodec.h"

// A loop on an emitter: always on (Constant), on while the finger is down (OnTap), on while it is up
// (OnRelease), or restarted at every tap and release (OnBoth, which also starts it at activation).
class BespokeLoop : public BespokeSoundOnInput {
public:
    enum class Mode : int { Constant = 0, OnTap = 1, OnRelease = 2, OnBoth = 3 };

    tw::Ref<tw::AudioEmitter> LoopEmitter;
    Mode Loop = Mode::Constant;

    void Activate() override;
    void Deactivate() override;
    void OnTap() override;
    void OnRelease() override;
    void ChangeDirection(bool up);

    static void Reflect(tw::TypeBuilder<BespokeLoop>& type);
    friend std::span<const tw::EnumName<Mode>> EnumNamesOf(Mode);
};
