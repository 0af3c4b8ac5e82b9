/*
 * Passes the end of the splash animation on to the loading screen; if that reference is unset, an
 * error is logged and nothing is told that the splash ended.
 */
#include "core/SplashScreen.h"

#include "core/LoadingScreen.h"
#include "platform/os/Log.h"

void SplashScreen::Finished() {
    if (::LoadingScreen* screen = LoadingScreen.Get())
        screen->FinishedSplash();
    else
        tw::Log::Error("<color=red>Assign LoadingScreen</color>");
}

void SplashScreen::Reflect(tw::TypeBuilder<SplashScreen>& type) {
    type.Field("LoadingScreen", &SplashScreen::LoadingScreen)
        .Required()
        .Method("Finished", &SplashScreen::Finished);
}

TW_REGISTER_COMPONENT(SplashScreen)
