#include <gtest/gtest.h>

#include <memory>

#include "core/GameStartup.h"
#include "core/InitializeFoundryServices.h"
#include "persistence/GameStatsData.h"
#include "persistence/PersistenceFixture.h"
#include "platform/services/OnlineServices.h"

namespace {

// The boot's sign-in on the local game services, on the virtual clock: a record handed over (or none)
// counts once per delivery; the cloud flag shows which way the save was loaded.
class GameStartupTest : public tw::test::PersistenceTest {
protected:
    void Boot() {
        GameStartup::Bootup(nullptr, [this](std::shared_ptr<GameStatsData>) {
            ++delivered;
            cloudAtDelivery = SaveLoadManager::CloudSaveEnabled;
        });
    }
    void RunFor(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until - 1e-6)
            world.Frame(0.0);
    }
    int delivered = 0;
    bool cloudAtDelivery = false;
};

TEST_F(GameStartupTest, ASignInThatSucceedsAtNineSecondsCancelsTheTimeOut) {
    Services(9.0f, SignInOutcome::Succeed);
    Boot();
    RunFor(8.9);
    EXPECT_FALSE(GameStartup::AuthCompleted());
    EXPECT_EQ(delivered, 0);
    RunFor(0.3);
    EXPECT_TRUE(GameStartup::AuthCompleted());
    EXPECT_TRUE(SaveLoadManager::CloudSaveEnabled) << "signed in and ready: the cloud copy is read";
    RunFor(200.0);  // well past the time-out, and the cloud load's own slow answers
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(cloudAtDelivery) << "the time-out never turned the cloud off";
}

TEST_F(GameStartupTest, ALateSignInAfterAFailureIsIgnored) {
    GameServices& local = Services(1.0f, SignInOutcome::Fail);
    Boot();
    RunFor(1.2);
    EXPECT_TRUE(GameStartup::AuthCompleted());
    EXPECT_FALSE(SaveLoadManager::CloudSaveEnabled);
    local.UserLoginSucceeded.Raise();  // the services' own late report, were it to come
    RunFor(15.0);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(cloudAtDelivery);
    EXPECT_FALSE(SaveLoadManager::CloudSaveEnabled);
}

TEST_F(GameStartupTest, ASilentSignInTimesOutAfterTenSeconds) {
    Services(0.1f, SignInOutcome::Silent);
    Boot();
    RunFor(9.9);
    EXPECT_EQ(delivered, 0);
    RunFor(0.3);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(cloudAtDelivery);
}

TEST_F(GameStartupTest, ServicesThatNeverGetReadyAfterASignInLoadTheLocalSave) {
    services = std::make_unique<GameServices>(
        world, tw::GameServicesSettings{temp / "cloud", temp / "data", 0.5f, SignInOutcome::Succeed, -1.0f});
    Boot();
    RunFor(10.1);  // signed in at 0.5 s; the services' wait ends 10 s later
    EXPECT_EQ(delivered, 0);
    RunFor(0.6);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(cloudAtDelivery);
}

struct OnlineCase {
    const char* environment;
    const char* scriptedError;
    const char* logged;  // null: nothing
};

// The boot starts the online services and goes on without them; only a failure shows, in the log.
TEST_F(GameStartupTest, TheOnlineServicesStartWithTheBootAndOnlyTheirFailureIsLogged) {
    const OnlineCase cases[] = {
        {"production", "", nullptr},
        {"production", "no network", "***InitializeGamingServices: Error initializing: no network"},
        {"staging", "",
         "***InitializeGamingServices: Error initializing: environment 'staging' does not exist"},
    };
    for (const OnlineCase& c : cases) {
        SCOPED_TRACE(c.environment + std::string(" ") + c.scriptedError);
        Services(0.5f, SignInOutcome::Fail);
        tw::LocalOnlineServices online(world);
        online.ScriptFailure(c.scriptedError);
        InitializeFoundryServices::environment = c.environment;
        log.Clear();
        delivered = 0;
        Boot();
        InitializeFoundryServices::environment = "production";
        EXPECT_EQ(online.PendingAnswers(), 1u) << "started with the boot, answered later";
        RunFor(1.0);
        EXPECT_EQ(delivered, 1) << "the boot never waits for them";
        EXPECT_EQ(log.CountContaining("InitializeGamingServices"), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1u);
        }
        EXPECT_EQ(online.IsInitialized(), c.logged == nullptr);
    }
}

}  // namespace
