#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "persistence/LessonList.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace {

using BrassOwl::SaveLoad::SaveLoadManager;
using tw::test::TempFolder;

// One headless launch of the shipped content: the core scene from the build list, booted as the logo
// would boot it (OkGo), on a fixed frame time, with the player's files in `data`.
class Launch {
public:
    explicit Launch(const std::filesystem::path& data) {
        tw::Storage::Use(tw::StorageLocations::Resolve(data.string(), ""));
        SaveLoadManager::CloudSaveEnabled = false;
        std::string error;
        std::optional<tw::ContentPaths> paths =
            tw::ContentPaths::At(std::filesystem::path(TW_SOURCE_DIR) / "content", error);
        EXPECT_TRUE(paths) << error;
        std::optional<tw::BuildList> builds = tw::BuildList::Load(*paths, error);
        EXPECT_TRUE(builds) << error;
        levels = static_cast<size_t>(std::max(0, builds->Count() - 3));
        GameStats::BuildLevelCount = levels;
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        loading.emplace(world, *paths, *builds);
        EXPECT_TRUE(loading->LoadSceneNow(0, &error)) << error;
        driver = world.FindObjectOfType<CoreFunctionCaller>(true);
        EXPECT_TRUE(driver) << "the core scene has no CoreFunctionCaller";
        GameCore* hub = world.FindObjectOfType<GameCore>(true);
        stats = hub ? hub->GameStats.Get() : nullptr;
        EXPECT_TRUE(stats) << "the core scene's hub has no GameStats";
    }
    ~Launch() { GameStats::BuildLevelCount = 0; }

    void Boot() {
        driver->OkGo();
        for (int i = 0; i < 120 && !driver->Discovered(); ++i)
            world.Frame(0.0);
        EXPECT_TRUE(driver->Discovered());
    }
    size_t Lessons() const {
        const auto* lessons = dynamic_cast<const LessonList*>(stats->TutorialManager.Get());
        return lessons ? lessons->LessonCount() : 0;
    }

    tw::World world;
    std::optional<tw::SceneLoading> loading;
    CoreFunctionCaller* driver = nullptr;
    GameStats* stats = nullptr;
    size_t levels = 0;
};

TEST(FirstLaunch, AnEmptyDataFolderGetsTheNewGameAndTheSecondLaunchLoadsIt) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data";
    std::string firstText;
    {
        Launch first(data);
        ASSERT_TRUE(first.driver && first.stats);
        first.Boot();
        tw::Storage::Current().Flush();  // saves are written behind the frame
        firstText = TempFolder::ReadFile(data / "saveFile.json");
        EXPECT_EQ(firstText, GameStatsData::NewGame(first.levels, first.Lessons()).ToJson());
        ASSERT_TRUE(first.stats->GameStatsData);
        EXPECT_TRUE(first.stats->GameStatsData->FirstPlay);
    }
    // The second launch finds the file: no new game, the same record, the file untouched.
    GameStatsData progressed = *GameStatsData::FromJson(firstText);
    progressed.FirstPlay = false;
    ASSERT_TRUE(tw::FileStore(data).Write("saveFile.json", progressed.ToJson()));
    {
        Launch second(data);
        ASSERT_TRUE(second.driver && second.stats);
        second.Boot();
        ASSERT_TRUE(second.stats->GameStatsData);
        EXPECT_EQ(*second.stats->GameStatsData, progressed);
        tw::Storage::Current().Flush();
        EXPECT_EQ(TempFolder::ReadFile(data / "saveFile.json"), progressed.ToJson());
    }
}

// Runs the game binary headless on `data` and `cloud`; its exit status, or -1 when it did not exit normally.
int RunHeadless(const std::filesystem::path& data, const std::filesystem::path& cloud, int frames) {
    const std::string content = std::string(TW_SOURCE_DIR) + "/content";
    const std::string framesText = std::to_string(frames);
    std::vector<std::string> args = {TW_GAME_BINARY, "--headless",  "--frames",     framesText,  "--data-dir",
                                     data.string(),  "--cloud-dir", cloud.string(), "--content", content};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(FirstLaunch, TheHeadlessGameSavesTheNewGameAndTheNextRunKeepsTheProgress) {
    TempFolder temp;
    const std::filesystem::path data = temp / "player";
    size_t levels = 0, lessons = 0;
    {
        Launch content(temp / "unused");  // reads the shipped content's counts without booting
        ASSERT_TRUE(content.stats);
        levels = content.levels;
        lessons = content.Lessons();
    }
    // The local game services sign in, so the boot reads the cloud copy first: an installation's very
    // first read waits 3 s and an empty copy is read three times, a second apart. 600 frames are 10 s.
    const std::filesystem::path cloud = temp / "cloud";
    ASSERT_EQ(RunHeadless(data, cloud, 600), 0);
    EXPECT_EQ(TempFolder::ReadFile(data / "saveFile.json"), GameStatsData::NewGame(levels, lessons).ToJson());
    EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    GameStatsData progressed = GameStatsData::NewGame(levels, lessons);
    progressed.FirstPlay = false;
    progressed.Coins = 3;
    ASSERT_TRUE(tw::FileStore(data).Write("saveFile.json", progressed.ToJson()));
    ASSERT_EQ(RunHeadless(data, cloud, 600), 0);
    EXPECT_EQ(TempFolder::ReadFile(data / "saveFile.json"), progressed.ToJson());
}

// The game binary itself on a save that once aborted every launch: a number beyond any JSON reader's range.
TEST(FirstLaunch, ASaveWithANumberOutOfRangeStartsFromTheBackupAndIsKeptAside) {
    TempFolder temp;
    const std::filesystem::path data = temp / "player", cloud = temp / "cloud";
    size_t levels = 0, lessons = 0;
    {
        Launch content(temp / "unused");
        ASSERT_TRUE(content.stats);
        levels = content.levels;
        lessons = content.Lessons();
    }
    GameStatsData progressed = GameStatsData::NewGame(levels, lessons);
    progressed.FirstPlay = false;
    progressed.LevelsBeaten[0] = true;
    progressed.LevelLaps[0] = 8123;
    tw::FileStore store(data);
    ASSERT_TRUE(store.Write("saveFile.json", progressed.ToJson()));
    std::string bad = progressed.ToJson();
    bad.replace(bad.find("8123"), 4, "1e400");
    ASSERT_TRUE(store.Write("saveFile.json", bad));  // the good version is now the kept previous one

    ASSERT_EQ(RunHeadless(data, cloud, 600), 0);
    EXPECT_EQ(TempFolder::ReadFile(data / "saveFile.json"), progressed.ToJson()) << "the backup's progress";
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().starts_with("saveFile.json.damaged-"))
            kept.push_back(TempFolder::ReadFile(entry.path()));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], bad);
}

// A save that cannot be read at all (here a folder in its place) is no damaged record: it is left where it
// is, the game plays a new game without saving, and the log says so.
TEST(FirstLaunch, AnUnreadableSaveIsLeftAloneAndTheGameRunsWithoutSaving) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data";
    std::filesystem::create_directories(data / "saveFile.json");
    std::ofstream(data / "saveFile.json" / "inside") << "the player's own";
    tw::LogCapture log;
    {
        Launch launch(data);
        ASSERT_TRUE(launch.driver && launch.stats);
        launch.Boot();
        ASSERT_TRUE(launch.stats->GameStatsData);
        EXPECT_TRUE(launch.stats->GameStatsData->FirstPlay) << "a new game is played";
        launch.stats->Save();
    }
    EXPECT_TRUE(std::filesystem::is_directory(data / "saveFile.json"));
    EXPECT_EQ(TempFolder::ReadFile(data / "saveFile.json" / "inside"), "the player's own");
    EXPECT_EQ(log.CountContaining("progress made now is not saved"), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().starts_with("saveFile.json.damaged")) << entry.path();
}

}  // namespace
