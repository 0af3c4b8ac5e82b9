#pragma once
#include <string>

// Starts the engine vendor's online services at boot. Nothing waits for it and nothing depends on its
// outcome: a failure is only logged.
class InitializeFoundryServices {
public:
    static inline std::string environment = "production";

    // Fire and forget.
    static void InitializeGamingServices();
};
