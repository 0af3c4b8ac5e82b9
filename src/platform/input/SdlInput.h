#pragma once
#include <vector>

#include "platform/event/Event.h"
#include "platform/input/Gamepads.h"

union SDL_Event;
struct _SDL_GameController;

namespace tw {

class Window;

// The SDL backend: turns the window's events into queued Input events (mouse, the first touch, keys,
// game controllers) and drives rumble. Touches also arrive from SDL as synthetic mouse events; those are
// dropped so that one touch is one press. Screen positions are converted to drawable pixels with the
// origin at the bottom left. Lives as long as the window; one at a time.
class SdlInput : public Gamepads::Backend {
public:
    explicit SdlInput(Window& window);
    // Any stream of SDL events (the window's, or a test's).
    explicit SdlInput(Event<const SDL_Event&>& events);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool Rumble(float low, float high, uint32_t milliseconds) override;
    int Connected() const override { return static_cast<int>(pads_.size()); }

private:
    void Handle(const SDL_Event& e);

    Event<const SDL_Event&>& events_;
    std::vector<_SDL_GameController*> pads_;
    long long touchFinger_ = -1;  // the one touch followed, or -1
};

}  // namespace tw
