#pragma once
#include "ui/LerpImageColor.h"

// LerpImageColor for the text on its node.
class LerpTextColor : public LerpImageColor {
public:
    static void Reflect(tw::TypeBuilder<LerpTextColor>& type);

protected:
    tw::Graphic* Target() const override;
};
