#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class LoadingScreen;

// Sits beside the splash's animator; the event at the end of the splash animation calls Finished.
class SplashScreen : public tw::Component {
public:
    tw::Ref<::LoadingScreen> LoadingScreen;  // authored

    void Finished();

    static void Reflect(tw::TypeBuilder<SplashScreen>& type);
};
