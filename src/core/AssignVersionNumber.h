#pragma once
#include "core/CoreObject.h"

namespace tw {
class Text;
}

// Writes the application's version string into a label at PreInit.
class AssignVersionNumber : public CoreObject {
public:
    tw::Ref<tw::Text> _text;  // authored

    void PreInit() override;

    static void Reflect(tw::TypeBuilder<AssignVersionNumber>& type);
};
