/*
 * Runs sign-in and then the save load as a chain of static callbacks. Bootup subscribes to both
 * login outcomes and starts a timeout; the first to fire goes through CompleteAuthentication,
 * whose flag turns the later ones away. Failure or timeout loads at once with cloud saving off,
 * while success first polls until the services are initialized. Both ways end in LoadSave, which
 * unsubscribes and passes the record to the stored callback.
 */
#include "core/GameStartup.h"

#include "core/InitializeFoundryServices.h"
#include "core/StaticCoroutinableObject.h"
#include "persistence/SaveLoadManager.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"

namespace {
// Owner of the sign-in subscriptions (the handlers are static).
const int subscriber = 0;
}  // namespace

void GameStartup::Bootup(GameCore*, BootCallback onComplete) {
    _onBootupComplete = std::move(onComplete);
    // Static state outlives a boot, so the flag is reset before a handler can test it.
    _authCompleted = false;
    InitializeFoundryServices::InitializeGamingServices();
    tw::GameServices* services = tw::GameServices::Current();
    if (!services) {
        // Nothing to sign in to (tools, tests): as a failed sign-in, the local save at once.
        GameServicesUserLoginFailed();
        return;
    }
    {
        // The subscriptions and the timeout come before SignIn, so that an outcome raised inside
        // that call would still be heard and would find a timeout to cancel.
        services->UserLoginSucceeded.Subscribe(&subscriber, [] { GameServicesUserLoginSucceeded(); });
        services->UserLoginFailed.Subscribe(&subscriber, [] { GameServicesUserLoginFailed(); });
    }
    _timeoutRoutine = StaticCoroutinableObject::StartACoroutine(TimingOut());
    services->SignIn();
}

tw::Routine GameStartup::TimingOut() {
    co_await tw::Seconds{TimeOut};
    GameServicesUserLoginFailed();
}

void GameStartup::GameServicesUserLoginFailed() {
    if (_authCompleted) return;
    CompleteAuthentication();
    LoadSave(false);
}

void GameStartup::GameServicesUserLoginSucceeded() {
    if (_authCompleted) return;
    CompleteAuthentication();
    WaitForAuthentication([](bool ready) { LoadSave(ready); });
}

void GameStartup::CompleteAuthentication() {
    StaticCoroutinableObject::StopACoroutine(_waitForAuthRoutine);
    StaticCoroutinableObject::StopACoroutine(_timeoutRoutine);
    _waitForAuthRoutine = {};
    _timeoutRoutine = {};
    _authCompleted = true;
}

void GameStartup::WaitForAuthentication(std::function<void(bool)> callback) {
    _waitForAuthRoutine =
        StaticCoroutinableObject::StartACoroutine(WaitingForAuthentication(std::move(callback)));
}

tw::Routine GameStartup::WaitingForAuthentication(std::function<void(bool)> callback) {
    float timer = 0.0f;
    for (bool first = true;; first = false) {
        // The first pass adds nothing, because that frame's DeltaTime belongs to time before the
        // wait began.
        if (!first) {
            const tw::World* world = tw::World::Current();
            timer += world ? world->Time().DeltaTime() : 0.0f;
        }
        // Tested before readiness: services that become ready just as the timer reaches 10 seconds
        // still count as not ready.
        if (timer >= TimeOut) {
            callback(false);
            co_return;
        }
        const tw::GameServices* services = tw::GameServices::Current();
        if (services && services->IsInitialized()) {
            callback(true);
            co_return;
        }
        co_await tw::EndOfFrame{};
    }
}

void GameStartup::Unsubscribe() {
    if (tw::GameServices* services = tw::GameServices::Current()) {
        services->UserLoginSucceeded.UnsubscribeAll(&subscriber);
        services->UserLoginFailed.UnsubscribeAll(&subscriber);
    }
}

void GameStartup::LoadSave(bool authenticated) {
    Unsubscribe();
    // Set ahead of Load, so that this first load already runs under the sign-in's outcome.
    BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = authenticated;
    BrassOwl::SaveLoad::SaveLoadManager::Load([](std::shared_ptr<GameStatsData> record) {
        if (_onBootupComplete) _onBootupComplete(std::move(record));
    });
}
