#pragma once

// One reported victory, for the results display and the other listeners of VictoryReporter.ReportVictory.
// Built with all six values and never changed afterwards.
class VictoryReport {
public:
    VictoryReport(int level, int lapTime, int starCount, bool newWin, bool newRecord, bool newStarCount)
        : Level(level),
          LapTime(lapTime),
          StarCount(starCount),
          NewWin(newWin),
          NewRecord(newRecord),
          NewStarCount(newStarCount) {}

    const int Level;          // level number, 0-based position in the level list
    const int LapTime;        // milliseconds
    const int StarCount;      // 0..3
    const bool NewWin;        // the level had not been beaten before
    const bool NewRecord;     // faster than the level's previous best lap
    const bool NewStarCount;  // more stars than the level's best so far
};
