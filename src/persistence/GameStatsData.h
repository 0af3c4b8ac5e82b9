#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's progress: one record for the whole game, stored as one compact JSON object (the local save
// file and the cloud saved game hold the same text). The member order is the key order of that text.
class GameStatsData {
public:
    bool IsDirty = false;  // set by every ChangeStat; nothing reads it
    int32_t Coins = 0;
    bool FirstPlay = false;            // true until the tutorial level has been completed
    std::vector<bool> LevelsBeaten;    // per level
    std::vector<bool> LessonsLearned;  // per tutorial lesson
    bool Music = false;                // carried; the switch obeyed is a preference
    bool Haptics = false;              // carried; the switch obeyed is a preference
    bool Colorblind = false;
    bool Sounds = false;                // carried; the switch obeyed is a preference
    int32_t MostRecentTargetLevel = 0;  // carried; the level restored is a preference
    std::vector<int32_t> LevelLaps;     // per level: best time in ms, NoLap when never finished
    std::vector<int32_t> LevelStreaks;  // per level

    static constexpr int32_t NoLap = 999999999;
    // Save texts larger than this are refused as damaged, so a hostile file is never read whole.
    static constexpr size_t kMaxTextBytes = 1 << 20;

    // The record of a new game: tutorial still to play, switches on, nothing beaten, no laps.
    static GameStatsData NewGame(size_t levelCount, size_t lessonCount);

    // Brings per-level arrays and LessonsLearned up to the given counts with new-game values (a record
    // written before levels or lessons were added keeps its progress); longer arrays are kept. True when it
    // grew.
    bool PadTo(size_t levelCount, size_t lessonCount);

    // The cloud merge (SaveLoadManager::MergedSaves): FirstPlay and-ed, per level beaten or-ed, the better
    // lap and the longer streak; arrays grow to the longer record's length; other fields stay.
    GameStatsData& MergeFrom(const GameStatsData& cloud);

    // The JSON form: compact, keys in member order, UTF-8 without a byte-order mark.
    std::string ToJson() const;
    // Reads the JSON form into a fresh record: keys in any order, unknown keys skipped, missing keys left at
    // their defaults. Fails (nullopt, with the reason located in `fileName`) for text that is not one JSON
    // object, is larger than kMaxTextBytes, or holds a known key with a value of the wrong type or out of the
    // 32-bit range.
    static std::optional<GameStatsData> FromJson(std::string_view text, std::string* error = nullptr,
                                                 std::string_view fileName = "saveFile.json");

    bool operator==(const GameStatsData&) const = default;
};
