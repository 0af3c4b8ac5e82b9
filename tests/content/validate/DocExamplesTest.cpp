// Every JSON example of docs/ is read the way the game reads its kind of file, so the pages cannot drift
// from the loaders. An example is a ```json block right after a line `<!-- example: KIND -->`; a json
// block without one fails, so a new example gets checked or says why not (```jsonc or ```text mark
// fragments that are not whole JSON). "nodes in <scene>" puts the nodes into a copy of that shipped scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/GameStatsData.h"
#include "platform/anim/AnimationFiles.h"
#include "platform/content/BuildList.h"
#include "platform/physics/PhysicsSettings.h"
#include "replay/Replay.h"
#include "support/TempFolder.h"
#include "validate/ContentValidator.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(TW_SOURCE_DIR);

struct Example {
    std::string page;  // docs/x.md:line
    std::string kind;  // the marker's words
    std::string text;
};

std::vector<Example> ExamplesOf(const fs::path& page) {
    std::vector<Example> out;
    std::ifstream in(page);
    std::string line, previous;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t indent = line.find_first_not_of(' ');
        if (indent != std::string::npos && line.compare(indent, std::string::npos, "```json") == 0) {
            Example e;
            e.page = "docs/" + page.filename().string() + ":" + std::to_string(number);
            const std::string open = "<!-- example: ", close = " -->";
            if (previous.starts_with(open) && previous.ends_with(close))
                e.kind = previous.substr(open.size(), previous.size() - open.size() - close.size());
            while (std::getline(in, line) && line.find("```") == std::string::npos) {
                ++number;
                e.text += line + "\n";
            }
            ++number;
            out.push_back(std::move(e));
        }
        if (!line.empty()) previous = line;
    }
    return out;
}

// A scratch copy of the shipped content, so an example can stand in for one of its files.
class ContentCopy {
public:
    ContentCopy() { fs::copy(kSource / "content", folder_.Path(), fs::copy_options::recursive); }
    void Write(const std::string& path, const std::string& text) {
        tw::test::TempFolder::WriteFile(folder_ / path, text);
    }
    std::string Read(const std::string& path) const { return tw::test::TempFolder::ReadFile(folder_ / path); }
    fs::path Root() const { return folder_.Path(); }

    tw::ContentPaths Paths() const {
        std::string error;
        auto paths = tw::ContentPaths::At(folder_.Path(), error);
        EXPECT_TRUE(paths) << error;
        return *paths;
    }
    // The validator's lines for one scene written by the example.
    std::string Validate(const std::string& sceneText) {
        Write("scenes/doc-example.json", sceneText);
        std::string lines;
        for (const tw::ContentProblem& p : ContentValidator(Paths()).Check({"scenes/doc-example.json"}))
            lines += ContentValidator::Describe(p) + "\n";
        return lines;
    }

private:
    tw::test::TempFolder folder_;
};

bool ReplaceNode(nlohmann::json& nodes, const nlohmann::json& node) {
    for (auto& n : nodes) {
        if (n.value("id", "") == node.value("id", "-")) {
            n = node;
            return true;
        }
        if (n.contains("children") && ReplaceNode(n["children"], node)) return true;
    }
    return false;
}

std::string WrapNodes(const std::string& nodes) {
    return "{ \"nodes\": [\n" + nodes + "\n] }";
}

// What the loader of the example's kind says about it: empty when it reads cleanly.
std::string Check(const Example& e) {
    ContentCopy content;
    std::string error;
    const std::string& kind = e.kind;
    if (kind == "scene") return content.Validate(e.text);
    if (kind == "nodes") return content.Validate(WrapNodes(e.text));
    if (kind == "component")
        return content.Validate(
            WrapNodes(R"({ "id": "doc", "name": "Doc", "components": [ )" + e.text + " ] }"));
    if (kind.starts_with("nodes in ")) {
        const std::string scene = kind.substr(9);
        nlohmann::json doc = nlohmann::json::parse(content.Read(scene));
        // Each example node stands in for the scene's node of the same id, or joins the roots.
        for (auto& node : nlohmann::json::parse("[" + e.text + "]"))
            if (!ReplaceNode(doc["nodes"], node)) doc["nodes"].push_back(node);
        content.Write(scene, doc.dump(1));
        std::string lines;
        for (const tw::ContentProblem& p : ContentValidator(content.Paths()).Check({scene}))
            lines += ContentValidator::Describe(p) + "\n";
        return lines;
    }
    if (kind == "material") {
        content.Write("materials/doc-example.json", e.text);
        return content.Validate(WrapNodes(R"({ "id": "doc", "name": "Doc", "components": [
            { "type": "MeshRenderer", "Mesh": "box", "Material": "materials/doc-example.json" } ] })"));
    }
    if (kind == "bank" || kind == "track" || kind == "physics") {
        // The validator reads the bank, its tracks and the layer names whatever the scene.
        const std::string file = kind == "bank"    ? "audio/bank.json"
                                 : kind == "track" ? "audio/music/track01.json"
                                                   : "physics.json";
        content.Write(file, e.text);
        std::string lines = content.Validate(WrapNodes(""));
        if (kind == "physics") lines += tw::PhysicsSettings().ReadFile(content.Root() / file);
        return lines;
    }
    if (kind == "controller") {
        const tw::ContentPaths paths = content.Paths();
        return tw::AnimationFiles::ParseController(e.page, e.text, &paths, error) ? "" : error;
    }
    if (kind == "clip") return tw::AnimationFiles::ParseClip(e.page, e.text, error) ? "" : error;
    if (kind == "build list") return tw::BuildList::Parse(e.page, e.text, error) ? "" : error;
    if (kind == "replay") return Replay::Parse(e.page, e.text, error) ? "" : error;
    if (kind == "save file") return GameStatsData::FromJson(e.text, &error) ? "" : error;
    return "no such kind of example \"" + kind +
           "\"; name one of: scene, nodes, component, nodes in <scene>, "
           "material, bank, track, physics, controller, clip, build list, replay, save file";
}

TEST(DocExamples, EveryJsonExampleOfTheDocsReadsCleanlyAsItsKindOfFile) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() != ".md") continue;
        for (const Example& e : ExamplesOf(entry.path())) {
            ++checked;
            if (e.kind.empty()) {
                ADD_FAILURE() << e.page << ": a ```json block with no `<!-- example: KIND -->` line above it";
                continue;
            }
            EXPECT_EQ(Check(e), "") << e.page << " (" << e.kind << ")";
        }
    }
    EXPECT_GE(checked, 15) << "the examples were not found";
}

}  // namespace
