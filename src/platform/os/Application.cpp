/*
 * Keeps the quit request in one process-wide flag, and the version in a macro the build can
 * define, with "0.0.0" as fallback.
 */
#include "platform/os/Application.h"

#ifndef TW_VERSION
#define TW_VERSION "0.0.0"
#endif

namespace tw {

namespace {
bool g_quitRequested = false;
}

const char* Application::Version() {
    return TW_VERSION;
}

void Application::Quit() {
    g_quitRequested = true;
}

bool Application::QuitRequested() {
    return g_quitRequested;
}

void Application::ClearQuitRequest() {
    g_quitRequested = false;
}

}  // namespace tw
