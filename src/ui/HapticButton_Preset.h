#pragma once
#include <span>

#include "platform/reflect/FieldCodec.h"
#include "ui/UIButton.h"

// A test button that plays one standard haptic preset, whatever the haptics switch says.
class HapticButton_Preset : public UIButton {
public:
    enum class Pattern : int { Soft = 0, Light = 1, Medium = 2, Heavy = 3, Rigid = 4, Selection = 5 };
    Pattern Preset = Pattern::Selection;

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<HapticButton_Preset>& type);
    friend std::span<const tw::EnumName<Pattern>> EnumNamesOf(Pattern);
};
