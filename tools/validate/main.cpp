// trundleworks-validate: checks scenes, their prefabs and the assets, audio events and animation events
// they name, and prints one line per problem. Exit status: 0 no problem, 1 problems, 2 bad usage.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentPaths.h"
#include "platform/os/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "validate/ContentValidator.h"

namespace {

constexpr const char* kUsage =
    "Usage: trundleworks-validate [--content DIR] [scene...]\n"
    "Checks the given scenes (content paths such as scenes/level1.json, or files inside the content\n"
    "folder), or every scene of the build list and the prefabs they use, and prints one line per problem.\n"
    "  --content DIR  the content folder (default: as the game finds it)\n"
    "  --types        lists the registered component types and their fields\n"
    "  --help         shows this text\n"
    "Exit status: 0 no problem, 1 problems found, 2 bad usage.\n";

// Returns the exit status for bad usage, so that main can print the message and leave in one
// statement. It writes to stderr, while --help prints the same text to stdout.
int Usage(const std::string& message) {
    std::fprintf(stderr, "trundleworks-validate: %s\n%s", message.c_str(), kUsage);
    return 2;
}

void ListTypes() {
    std::vector<const tw::TypeInfo*> types = tw::TypeRegistry::All();
    // The registry's order is not relied on; sorting by name keeps the listing steady.
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (const tw::TypeInfo* type : types) {
        // A type without a create function cannot be made from content and is marked as abstract.
        std::string line = type->name + (type->create ? "" : " (abstract)");
        // The first field follows a colon and the others a comma: a type T with two fields prints
        // as "T: A (int), B (bool)", and one without fields as its bare name.
        for (size_t i = 0; i < type->fields.size(); ++i)
            line += (i ? ", " : ": ") + type->fields[i].name + " (" + type->fields[i].typeName + ")";
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Problems are the output; the engine's own log lines would only repeat them.
    tw::Log::SetConsole(false);
    std::string content;
    std::vector<std::string> arguments;
    // Arguments are handled from left to right and the first that ends the run wins: --help before
    // an unknown option prints the help, after it the run ends as bad usage.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (arg == "--types") {
            ListTypes();
            return 0;
        }
        if (arg == "--content") {
            if (i + 1 >= argc) return Usage("--content needs a folder");
            // Steps over the folder as well, or the next round would take it for a scene. If the
            // option is given twice, the later one counts.
            content = argv[++i];
        } else if (arg.starts_with("--content=")) {
            // 10 is the length of "--content=".
            content = std::string(arg.substr(10));
        } else if (arg.starts_with("-")) {
            return Usage("unknown option " + std::string(arg));
        } else {
            arguments.emplace_back(arg);
        }
    }
    std::string error;
    std::optional<tw::ContentPaths> paths = tw::ContentPaths::Find(content, error);
    if (!paths) return Usage(error);

    // The validator gets its own copy of the paths; the message below still reads the root from
    // this one.
    ContentValidator validator(*paths);
    std::vector<std::string> scenes;
    // All arguments are resolved before any scene is checked, so a single file outside the content
    // folder ends the run with status 2 and no problem lines.
    for (const std::string& argument : arguments) {
        std::string path = validator.ContentPathOf(argument);
        if (path.empty())
            return Usage(argument + " is not inside the content folder " + paths->Root().string());
        scenes.push_back(std::move(path));
    }
    // An empty list makes Check take the scenes of the build list.
    const std::vector<tw::ContentProblem> problems = validator.Check(scenes);
    for (const tw::ContentProblem& problem : problems)
        std::printf("%s\n", ContentValidator::Describe(problem).c_str());
    if (problems.empty()) return 0;
    // The count goes to stderr, so stdout holds just the problem lines and can be piped or
    // counted.
    std::fprintf(stderr, "%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}
