#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Text;
}

// A lap shown on the text label of its node as "1m 5s".
class StatLabel : public tw::Component {
public:
    void SetTime(int lapRecord);
    void DisableText();

    static void Reflect(tw::TypeBuilder<StatLabel>& type);

private:
    tw::Text* Label() const;
};
