#include <gtest/gtest.h>

#include <memory>

#include "core/GameStartup.h"
#include "persistence/GameStatsData.h"
#include "persistence/PersistenceFixture.h"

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

}  // namespace
