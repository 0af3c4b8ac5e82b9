#pragma once

namespace tw {

// The running program as the game sees it: its version string and the way out. Quitting is a request
// that the run loop (windowed or headless) honours after the current frame, so that scenes wind down
// and the save is flushed the ordinary way. Main thread.
class Application {
public:
    // The release version, as `trundleworks --version` prints it (e.g. "0.1.0").
    static const char* Version();
    static void Quit();
    static bool QuitRequested();
    // A new run in the same process (tests) starts without a pending request.
    static void ClearQuitRequest();
};

}  // namespace tw
