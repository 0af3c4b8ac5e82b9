#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// The persistent host on which static services (which have no scene node of their own) run their timed
// sequences. Created on first use in the current world, on a node that survives scene loads.
class StaticCoroutinableObject : public tw::Component {
public:
    static StaticCoroutinableObject* CoroutinableObject();
    static tw::CoroutineHandle StartACoroutine(tw::Routine routine);
    static void StopACoroutine(tw::CoroutineHandle handle);

    static void Reflect(tw::TypeBuilder<StaticCoroutinableObject>&) {}

private:
    static inline tw::Ref<StaticCoroutinableObject> _coroutinableObject;
};
