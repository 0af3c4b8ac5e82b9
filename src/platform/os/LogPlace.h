#pragma once
#include <string>

namespace tw {

// Where the lines written meanwhile come from, for a level author who has to find the node at fault:
// a driver opens one around each object's lifecycle call, and every log line written inside it names the
// place beside its own text ("... (scenes/level1.json: Level1/Objects/Ball / BallCore)"). The text itself
// is unchanged. The place is described only when a line is written, so an open place costs two pointer
// writes. Places nest; the innermost names the line. One per thread.
class LogPlace {
public:
    using Describe = std::string (*)(const void* who);
    LogPlace(const void* who, Describe describe);
    ~LogPlace();
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;

    // The innermost place of this thread, described; empty outside any.
    static std::string Current();

private:
    const void* who_;
    Describe describe_;
    const LogPlace* outer_;
};

}  // namespace tw
