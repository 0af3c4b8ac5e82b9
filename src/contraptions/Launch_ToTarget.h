#pragma once
#include <span>

#include "contraptions/Launcher.h"
#include "platform/reflect/FieldCodec.h"

class InputSource;

// The finger rule of Launch_Finger, with the volume's events heard as any reactor's and the mode read at
// every tap and release.
class Launch_ToTarget : public Launcher {
public:
    enum class FingerValue : int { Up = 0, Down = 1 };

    tw::Ref<::InputSource> InputSource;
    FingerValue OnUpOrDown = FingerValue::Down;

    void Activate() override;
    void OnTap() override;
    void OnRelease() override;

    static void Reflect(tw::TypeBuilder<Launch_ToTarget>& type);
    friend std::span<const tw::EnumName<FingerValue>> EnumNamesOf(FingerValue);
};
