/*
 * Runs the base button action, logs the state of the services and asks them for their achievements
 * screen. Missing or uninitialised services end the action with a log line.
 */
#include "services/OpenAndroidAchievementsButton.h"

#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/services/GameServices.h"

void OpenAndroidAchievementsButton::DoThing() {
    UIButton::DoThing();
    tw::GameServices* services = tw::GameServices::Current();
    tw::Log::Info("*** clicked android ach button");
    // Authentication is only logged; IsInitialized alone decides whether the screen is requested.
    tw::Log::Info(tw::Format("*** User is authenticated? + {0}", services && services->IsAuthenticated()));
    if (!services || !services->IsInitialized()) {
        tw::Log::Info("*** GameServices not initialized.");
        return;
    }
    tw::Log::Info("*** GameServices initialized... showing achievements");
    services->ShowAchievementsScreen();
}

void OpenAndroidAchievementsButton::Reflect(tw::TypeBuilder<OpenAndroidAchievementsButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(OpenAndroidAchievementsButton)
