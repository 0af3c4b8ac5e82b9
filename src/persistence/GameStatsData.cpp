#include "persistence/GameStatsData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The one list of fields, in file order, shared by the writer and the reader.
template <class Record, class Visit>
void ForEachField(Record& d, Visit&& visit) {
    visit("IsDirty", d.IsDirty);
    visit("Coins", d.Coins);
    visit("FirstPlay", d.FirstPlay);
    visit("LevelsBeaten", d.LevelsBeaten);
    visit("LessonsLearned", d.LessonsLearned);
    visit("Music", d.Music);
    visit("Haptics", d.Haptics);
    visit("Colorblind", d.Colorblind);
    visit("Sounds", d.Sounds);
    visit("MostRecentTargetLevel", d.MostRecentTargetLevel);
    visit("LevelLaps", d.LevelLaps);
    visit("LevelStreaks", d.LevelStreaks);
}

bool ReadValue(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool ReadValue(const Json& v, int32_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    const auto s = v.get<int64_t>();
    if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(s);
    return true;
}

template <class T>
bool ReadValue(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        T item{};
        if (!ReadValue(v[i], item)) return false;
        items[i] = item;
    }
    out = std::move(items);
    return true;
}

std::string_view TypeName(const Json& v) {
    return v.type_name();
}

template <class T>
void Pad(std::vector<T>& values, size_t count, T fill) {
    if (values.size() < count) values.resize(count, fill);
}

}  // namespace

GameStatsData GameStatsData::NewGame(size_t levelCount, size_t lessonCount) {
    GameStatsData d;
    d.FirstPlay = true;
    d.Music = true;
    d.Haptics = true;
    d.Sounds = true;
    d.LevelsBeaten.assign(levelCount, false);
    d.LessonsLearned.assign(lessonCount, false);
    d.LevelLaps.assign(levelCount, NoLap);
    d.LevelStreaks.assign(levelCount, 0);
    return d;
}

bool GameStatsData::PadTo(size_t levelCount, size_t lessonCount) {
    const GameStatsData before = *this;
    Pad(LevelsBeaten, levelCount, false);
    Pad(LessonsLearned, lessonCount, false);
    Pad(LevelLaps, levelCount, NoLap);
    Pad(LevelStreaks, levelCount, 0);
    return !(before == *this);
}

std::string GameStatsData::ToJson() const {
    Json out = Json::object();
    ForEachField(*this, [&out](const char* key, const auto& value) { out[key] = value; });
    return out.dump();
}

std::optional<GameStatsData> GameStatsData::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<GameStatsData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxTextBytes)
        return fail("the text is " + std::to_string(text.size()) + " bytes long, more than a save can be");
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
    if (!parsed.is_object()) return fail(std::string("expected a JSON object, found ") + parsed.type_name());

    GameStatsData record;
    std::string problem;
    ForEachField(record, [&](const char* key, auto& field) {
        if (!problem.empty()) return;
        auto it = parsed.find(key);
        if (it == parsed.end()) return;
        if (!ReadValue(*it, field))
            problem = std::string("\"") + key + "\" holds a value of the wrong type or out of range (found " +
                      std::string(TypeName(*it)) + ")";
    });
    if (!problem.empty()) return fail(problem);
    return record;
}
