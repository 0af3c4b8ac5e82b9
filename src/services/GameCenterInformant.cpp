/*
 * Writes two log lines at Begin, after the base class has begun, and changes nothing in the
 * services. Missing services are reported as not initialised.
 */
#include "services/GameCenterInformant.h"

#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/services/GameServices.h"

void GameCenterInformant::Begin() {
    CoreObject::Begin();
    const tw::GameServices* services = tw::GameServices::Current();
    tw::Log::Info("***INITIALIZED?");
    tw::Log::Info(tw::Format("Initialized: {0}", services && services->IsInitialized()));
}

void GameCenterInformant::Reflect(tw::TypeBuilder<GameCenterInformant>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(GameCenterInformant)
