#pragma once
#include <vector>

#include "core/CoreObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Authoring aid for a level scene opened alone: runs the phases of a chosen list of core objects
// without the core driver. It does not set their hub (author it) and gives them no frames. With the
// core scene loaded it does nothing.
class InitialiseCoreObjectsFromScene : public tw::Component {
public:
    std::vector<tw::Ref<CoreObject>> SpecificCoreObjects;  // authored

    static void Reflect(tw::TypeBuilder<InitialiseCoreObjectsFromScene>& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _solo = false;
};
