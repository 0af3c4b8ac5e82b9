#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "services/CGRect.h"

// The other platform's game-services overlay; it does not exist here, so both calls only log.
class AccessPoint : public tw::Component {
public:
    void ShowAccessPoint(bool visibile, int location);
    void ShowHighlights(bool visible);

    static void Reflect(tw::TypeBuilder<AccessPoint>& type);
};
