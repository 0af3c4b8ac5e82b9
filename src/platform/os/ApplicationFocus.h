#pragma once
#include "platform/event/Event.h"

namespace tw {

// Whether the game's window has the user's attention. The window layer reports changes (an SDL focus
// event); listeners such as the music player pause and resume on them. Main thread.
class ApplicationFocus {
public:
    static Event<bool>& Changed();  // true: focus gained
    static void Report(bool focused);
    static bool Focused();
};

}  // namespace tw
