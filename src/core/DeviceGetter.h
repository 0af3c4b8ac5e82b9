#pragma once

// Screen-size queries from the platform's reported pixel density (GameCore uses an authored density
// instead).
class DeviceGetter {
public:
    // Diagonal in inches; 0 when the platform reports no density. Logs the value.
    static float DeviceDiagonalSizeInInches();
    // True when the diagonal is greater than 6.5 inches.
    static bool IsTablet();
};
