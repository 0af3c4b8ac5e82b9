/*
 * Creates, grows, merges and serializes the progress record. ForEachField drives both writing and
 * reading, and the ReadValue overload for a field's type does the checking, so a field added to
 * that list is handled in both directions. Reading is all or nothing: one bad value rejects the
 * whole text, while a missing key keeps the record's default and unknown keys are ignored.
 */
#include "persistence/GameStatsData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/reflect/JsonNumbers.h"

namespace {

using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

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

bool ReadValue(const ReadJson& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool ReadValue(const ReadJson& v, int32_t& out) {
    return tw::ReadJsonNumber(v, out);
}

template <class T>
bool ReadValue(const ReadJson& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    // Elements are collected aside, so a bad one leaves out untouched. Each is read into a plain T
    // because an element of std::vector<bool> cannot bind to a bool reference.
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        T item{};
        if (!ReadValue(v[i], item)) return false;
        items[i] = item;
    }
    out = std::move(items);
    return true;
}

// What a bad value is, for the message: the number itself when only its range may be wrong.
std::string Found(const ReadJson& v) {
    return v.is_number() ? "the number " + v.dump() : std::string(v.type_name());
}

template <class T>
void Pad(std::vector<T>& values, size_t count, T fill) {
    // Only grows: three values padded to five gain two fills, while a longer array keeps its extra
    // entries.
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
    // MergeFrom keeps the smaller lap, so NoLap has to compare above real laps for a level without
    // one to take the other side's.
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

// Keeps the better result of each level: beaten on either side, laps 40 and 35 give 35, streaks 2
// and 5 give 5. Fields not touched here, such as Coins, LessonsLearned and the settings, keep this
// record's values.
GameStatsData& GameStatsData::MergeFrom(const GameStatsData& cloud) {
    FirstPlay = FirstPlay && cloud.FirstPlay;
    const size_t levels =
        std::max({LevelsBeaten.size(), LevelLaps.size(), LevelStreaks.size(), cloud.LevelsBeaten.size(),
                  cloud.LevelLaps.size(), cloud.LevelStreaks.size()});
    // This side now covers the longest array of both records, and the lesson count 0 leaves the
    // lessons alone. The cloud side is not padded, hence the size tests in the loop.
    PadTo(levels, 0);
    for (size_t i = 0; i < levels; ++i) {
        if (i < cloud.LevelsBeaten.size()) LevelsBeaten[i] = LevelsBeaten[i] || cloud.LevelsBeaten[i];
        if (i < cloud.LevelLaps.size()) LevelLaps[i] = std::min(LevelLaps[i], cloud.LevelLaps[i]);
        if (i < cloud.LevelStreaks.size()) LevelStreaks[i] = std::max(LevelStreaks[i], cloud.LevelStreaks[i]);
    }
    return *this;
}

std::string GameStatsData::ToJson() const {
    Json out = Json::object();
    ForEachField(*this, [&out](const char* key, const auto& value) { out[key] = value; });
    return out.dump();
}

std::optional<GameStatsData> GameStatsData::FromJson(std::string_view text, std::string* error,
                                                     std::string_view fileName) {
    auto fail = [error](std::string why) -> std::optional<GameStatsData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string problem;
    std::optional<tw::JsonDocument> doc =
        tw::JsonDocument::Parse(std::string(text), fileName, problem, kMaxTextBytes);
    if (!doc) return fail(problem);
    const ReadJson& parsed = doc->Root();
    if (!parsed.is_object())
        return fail(
            doc->ErrorAt(fileName, "", std::string("expected a JSON object, found ") + parsed.type_name()));

    GameStatsData record;
    ForEachField(record, [&](const char* key, auto& field) {
        // The visitor cannot stop ForEachField, so once a problem is set the remaining fields are
        // skipped and the first bad one in field order is reported. This relies on problem being
        // empty after a successful parse.
        if (!problem.empty()) return;
        auto it = parsed.find(key);
        if (it == parsed.end()) return;
        if (!ReadValue(*it, field))
            problem = doc->ErrorAt(
                fileName, tw::PointerChild("", key),
                std::string(key) + ": a value of the wrong type or out of range (found " + Found(*it) + ")");
    });
    if (!problem.empty()) return fail(problem);
    return record;
}
