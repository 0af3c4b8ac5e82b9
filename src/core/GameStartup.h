#pragma once
#include <functional>
#include <memory>

#include "platform/time/Routine.h"

class GameCore;
class GameStatsData;

// The boot's sign-in and save load: signs in to the game services (at most TimeOut seconds, and at most
// TimeOut more for the services to be ready after a success), then loads the save, from the cloud too when
// signed in, and hands the record to the completion handler. Only the first sign-in outcome counts.
class GameStartup {
public:
    using BootCallback = std::function<void(std::shared_ptr<GameStatsData>)>;

    static constexpr float TimeOut = 10.0f;

    static void Bootup(GameCore* core, BootCallback onComplete);
    static void LoadSave(bool authenticated);
    static void GameServicesUserLoginSucceeded();
    static void GameServicesUserLoginFailed();
    static void CompleteAuthentication();
    static void WaitForAuthentication(std::function<void(bool)> callback);
    static void Unsubscribe();

    static bool AuthCompleted() { return _authCompleted; }

private:
    static tw::Routine TimingOut();
    static tw::Routine WaitingForAuthentication(std::function<void(bool)> callback);

    static inline BootCallback _onBootupComplete;
    static inline bool _authCompleted = false;
    static inline tw::CoroutineHandle _timeoutRoutine;
    static inline tw::CoroutineHandle _waitForAuthRoutine;
};
