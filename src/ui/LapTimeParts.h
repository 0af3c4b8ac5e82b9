#pragma once

// The components of a lap in milliseconds as a clock face shows them: minutes within the hour (hours
// are dropped), seconds within the minute, hundredths within the second. Negative laps count as 0.
struct LapTimeParts {
    explicit LapTimeParts(int milliseconds) {
        const int ms = milliseconds < 0 ? 0 : milliseconds;
        Minutes = ms / 60000 % 60;
        Seconds = ms / 1000 % 60;
        Hundredths = ms % 1000 / 10;
    }
    int Minutes = 0;
    int Seconds = 0;
    int Hundredths = 0;
};
