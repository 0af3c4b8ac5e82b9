/*
 * Builds SDL events by hand, raises them on a private event source that the translator listens to,
 * and checks what input comes out. Results are read in two places: the list filled by the
 * fixture's subscriber, and the global Input state. Each test sends its events first and calls
 * Input::BeginFrame before it looks at either. Input and Screen are shared by the whole process,
 * so the fixture sets them up before a test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/os/Screen.h"

namespace tw::test {
namespace {

// SDL events as the window hands them over, translated into queued input.
class SdlTranslation : public ::testing::Test {
protected:
    SdlTranslation() {
        Input::Reset();
        Screen::Set(1000, 2000, 400.0f);
        Input::Events().Subscribe(this, [this](const InputEvent& e) { seen.push_back(e); });
    }
    ~SdlTranslation() override {
        // The subscriber captures this fixture, so it has to go before the fixture's members do.
        Input::Events().UnsubscribeAll(this);
        Input::Reset();
        Screen::Set(1080, 1920, 400.0f);
    }
    void Send(const SDL_Event& e) { events.Raise(e); }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 20;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    Event<const SDL_Event&> events;
    // Built from `events`, so it must be declared after it; it is then also destroyed first.
    SdlInput sdl{events};
    std::vector<InputEvent> seen;
};

TEST_F(SdlTranslation, OneTouchIsFollowedFromTheBottomLeftAndItsMouseEchoIsDropped) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));  // SDL's echo of the touch
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));          // a second finger: ignored
    Send(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Input::BeginFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(seen[0].source, PointerSource::Touch);
    // Touches arrive as fractions from the top left: x is 0.25 * 1000 = 250, y is (1 - 0.25) *
    // 2000 = 1500.
    EXPECT_EQ(seen[0].position, glm::vec2(250.0f, 1500.0f));
    EXPECT_EQ(seen[1].kind, InputEvent::Kind::PointerUp);
    // The first finger's release point; had finger 8 counted, its release would have been queued
    // as well.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(500.0f, 1000.0f));
}

TEST_F(SdlTranslation, KeysWithoutRepeatsAndAMouseThatIsAMouse) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_l));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_l, true));  // held: the OS repeats
    Send(KeyEvent(SDL_KEYDOWN, SDLK_F5));       // not one the game reads
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::L));
    // The L press and the mouse press; the repeat and F5 add nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].source, PointerSource::Mouse);
    EXPECT_EQ(seen[1].position, glm::vec2(10.0f, 1980.0f)) << "no window: points are pixels, y flipped";
}

}  // namespace
}  // namespace tw::test
