#pragma once

namespace tw {

// The display the game draws to: pixel size and density. The window backend keeps it current; headless
// runs and tests set it (the default is a 1080 x 1920 portrait phone at 400 pixels per inch).
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Pixels per inch as the platform reports it.
    static float Dpi() { return dpi_; }
    static void Set(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 400.0f;
};

}  // namespace tw
