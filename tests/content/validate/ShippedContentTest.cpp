#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/content/BuildList.h"
#include "results/AchievementSettings.h"
#include "support/TempFolder.h"
#include "validate/ContentValidator.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "content";

// The shipped content folder and its build list.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        paths = tw::ContentPaths::At(kContent, error);
        ASSERT_TRUE(paths) << error;
        builds = tw::BuildList::Load(*paths, error);
        ASSERT_TRUE(builds) << error;
    }
    std::string error;
    std::optional<tw::ContentPaths> paths;
    std::optional<tw::BuildList> builds;
};

// Every scene of the build list, with every prefab, asset, audio event and animation event it uses.
TEST_F(ShippedContent, EveryBuildSceneLoadsWithoutAProblem) {
    ASSERT_GE(builds->Count(), 6);  // core, capture, tutorial and the three levels

    std::string lines;
    for (const tw::ContentProblem& p : ContentValidator(*paths).Check({}))
        lines += ContentValidator::Describe(p) + "\n";
    EXPECT_EQ(lines, "");
}

// Beating level n unlocks the n-th achievement: every level of the build list must find "Level n+1" there,
// and the star achievements must come after all of them.
TEST_F(ShippedContent, EveryLevelOfTheBuildListHasItsAchievementBeforeTheStarOnes) {
    auto settings = AchievementSettings::Parse(
        "achievements.json", tw::test::TempFolder::ReadFile(kContent / "services/achievements.json"), error);
    ASSERT_TRUE(settings) << error;

    const auto& list = settings->Achievements;
    const int levels = builds->Count() - 3;
    ASSERT_GE(static_cast<int>(list.size()), levels + 2);
    for (int n = 0; n < levels; ++n)
        EXPECT_EQ(list[static_cast<size_t>(n)].Name, "Level " + std::to_string(n + 1));
    EXPECT_EQ(list[list.size() - 2].Name, "2 Stars");
    EXPECT_EQ(list.back().Name, "3 Stars");
}

struct CommandRun {
    int status = -1;
    std::string output;
};

CommandRun Command(const std::string& arguments) {
    CommandRun run;
    const std::string command = std::string("'") + TW_VALIDATE_COMMAND + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(ValidateCommand, ExitsZeroOnShippedContentOneOnProblemsTwoOnBadUsage) {
    tw::test::TempFolder broken;
    tw::test::TempFolder::WriteFile(broken / "build.json", R"({ "scenes": ["scenes/a.json"] })");
    tw::test::TempFolder::WriteFile(
        broken / "scenes/a.json",
        R"({ "nodes": [ { "id": "a", "components": [ { "type": "Nothing" } ] } ] })");
    const std::string content = "--content '" + kContent.string() + "'";

    EXPECT_EQ(Command(content).status, 0);
    EXPECT_EQ(Command(content + " scenes/level1.json").status, 0);
    // A file of the content folder named by its path on disk is the same scene.
    EXPECT_EQ(Command(content + " '" + (kContent / "scenes/level1.json").string() + "'").status, 0);

    const CommandRun problems = Command("--content '" + broken.Path().string() + "'");
    EXPECT_EQ(problems.status, 1);
    EXPECT_NE(problems.output.find("scenes/a.json: a / Nothing: unknown component type \"Nothing\""),
              std::string::npos)
        << problems.output;
    EXPECT_EQ(Command(content + " scenes/none.json").status, 1);

    EXPECT_EQ(Command("--bogus").status, 2);
    EXPECT_EQ(Command("--content").status, 2);
    EXPECT_EQ(Command("--content '" + (broken / "missing").string() + "'").status, 2);
    EXPECT_EQ(Command(content + " '" + (broken / "scenes/a.json").string() + "'").status, 2);  // outside
    EXPECT_EQ(Command("--help").status, 0);
}

}  // namespace
