#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/CloudSaveManager.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/SuperLog.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace tw::test {

// A world on a 0.1 s virtual frame, storage in a fresh folder, the save/load statics back at their start
// values, and (on request) local game services.
class PersistenceTest : public ::testing::Test {
protected:
    using SaveLoadManager = BrassOwl::SaveLoad::SaveLoadManager;
    using CloudSaveManager = BrassOwl::SaveLoad::CloudSaveManager;
    using GameServices = tw::GameServices;
    using SignInOutcome = tw::SignInOutcome;

    PersistenceTest() {
        world.Time().SetFixedFrameTime(0.1f);
        UseStorage();
        SaveLoadManager::CloudSaveEnabled = false;
        SaveLoadManager::CloudSaveDidLoad = false;
        CloudSaveManager::ClearCache();
        BrassOwl::SaveLoad::SuperLog::Output.clear();
    }
    ~PersistenceTest() override { services.reset(); }

    // A restart: the same folders, read afresh.
    void UseStorage() { Storage::Use({temp / "data", temp / "config", temp / "cloud"}); }

    GameServices& Services(float answerDelay = 0.1f, SignInOutcome signIn = SignInOutcome::Succeed) {
        services = std::make_unique<GameServices>(
            world, GameServicesSettings{temp / "cloud", temp / "data", answerDelay, signIn, 0.0f});
        return *services;
    }
    // Services already signed in, as after the boot's sign-in.
    GameServices& SignedIn(float answerDelay = 0.1f) {
        GameServices& s = Services(answerDelay);
        s.SignIn();
        while (!s.IsAuthenticated())
            world.Frame(0.0);
        return s;
    }
    // One frame, after the services' queued writes are on disk: a disk is slower than a virtual frame, and
    // the answers must not depend on how much slower.
    void Frame() {
        if (services) services->Flush();
        world.Frame(0.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    double Now() const { return world.Time().Time(); }
    // Runs frames until `pred` holds (at most `seconds` of game time); false when it never did.
    template <class Pred>
    bool RunUntil(Pred pred, double seconds = 30.0) {
        const double end = Now() + seconds;
        while (!pred()) {
            if (Now() >= end) return false;
            Frame();
        }
        return true;
    }
    // The game time at which a log line containing `part` first appears.
    double TimeOfLine(const std::string& part, double seconds = 30.0) {
        return RunUntil([&] { return log.CountContaining(part) > 0; }, seconds) ? Now() : -1.0;
    }

    std::filesystem::path SavePath() const { return temp / "data" / "saveFile.json"; }
    // The disk as the game left it: saves are written behind the frame, so these wait for them first.
    std::string SaveText() const {
        Storage::Current().Flush();
        return TempFolder::ReadFile(SavePath());
    }
    void WriteSave(const std::string& text) const {
        Storage::Current().Flush();
        TempFolder::WriteFile(SavePath(), text);
    }
    std::filesystem::path CloudPath() const { return temp / "cloud" / CloudSaveManager::SAVE_FILE_NAME; }
    void WriteCloud(const std::string& text) const { TempFolder::WriteFile(CloudPath(), text); }
    std::vector<std::string> DataFiles() const {
        Storage::Current().Flush();
        return Storage::Current().Data().List();
    }

    TempFolder temp;
    World world;
    std::unique_ptr<GameServices> services;
    LogCapture log;
};

}  // namespace tw::test
