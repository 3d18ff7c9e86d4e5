// The input router: SDL events into onKey, onChar, onMouseMove and onMouseButton in the order
// and form the game takes them.

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_router.h"
#include "engine/sdl/sdl_input.h"

namespace {

// Writes every call as one short line: "key 13 down", "char 13", "move 10 20", "button L down".
class CallLog : public InputHandler {
public:
    void onKey(int key, bool down) override {
        calls.push_back("key " + std::to_string(key) + (down ? " down" : " up"));
    }
    void onChar(int ch) override { calls.push_back("char " + std::to_string(ch)); }
    void onMouseMove(int x, int y) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void onMouseButton(bool left, bool down) override {
        calls.push_back(std::string("button ") + (left ? "L" : "R") + (down ? " down" : " up"));
    }
    std::vector<std::string> calls;
};

// The event is zero-initialised, so every field the router might read but the helper does not set
// is zero; repeat marks an auto-repeated key-down.
SDL_Event Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = static_cast<Uint8>(repeat);
    return event;
}

SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // SDL_strlcpy cuts the text to the event's buffer and always ends it with a terminator.
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    return event;
}

SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return event;
}

class EngineInputRouterTest : public ::testing::Test {
protected:
    EngineInputRouterTest() {
        router_.SetHandler(&log_);
        // Capture and release are logged in the same list as the input calls, so the cases check
        // their order against the button calls.
        router_.SetCapture([this](bool on) { log_.calls.push_back(on ? "capture" : "release"); });
    }

    // The default viewport matches the 800 × 600 logical screen, so window positions pass through
    // unscaled; the log is cleared for each call but the router and the ring keep their state.
    std::vector<std::string> Route(const std::vector<SDL_Event>& events, ViewportRect viewport = {0, 0, 800, 600}) {
        log_.calls.clear();
        for (const SDL_Event& event : events) RouteSdlEvent(event, router_, viewport, 800, 600);
        return log_.calls;
    }

    CallLog log_;
    TypedCharRing typed_;
    PointerPosition pointer_;
    InputRouter router_{typed_, pointer_};
};

TEST_F(EngineInputRouterTest, EventsBecomeCallsInTheGamesOrder) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Calls calls;
    };
    // The cases share one router, so mouse buttons pressed in one case must be released within it;
    // the both-buttons case ends with every button up, which is why the later stray release finds
    // no press.
    const Case cases[] = {
        // The key-down first, then the character it types (Windows' WM_KEYDOWN, then WM_CHAR).
        {"enter", {Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)},
         {"key 13 down", "char 13", "key 13 up"}},
        {"keypad enter", {Key(SDL_KEYDOWN, SDLK_KP_ENTER)}, {"key 13 down", "char 13"}},
        {"backspace repeats", {Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1)},
         {"key 8 down", "char 8", "key 8 down", "char 8"}},
        {"tab", {Key(SDL_KEYDOWN, SDLK_TAB)}, {"key 9 down", "char 9"}},
        {"escape", {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
         {"key 27 down", "char 27", "key 27 up"}},
        // Letters are the upper-case codes; the character comes from the text event.
        {"letter", {Key(SDL_KEYDOWN, SDLK_h), Text("h"), Key(SDL_KEYUP, SDLK_h)},
         {"key 72 down", "char 104", "key 72 up"}},
        {"arrows", {Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYUP, SDLK_DOWN)}, {"key 37 down", "key 40 up"}},
        {"control", {Key(SDL_KEYDOWN, SDLK_RCTRL), Key(SDL_KEYUP, SDLK_LCTRL)}, {"key 17 down", "key 17 up"}},
        // Alt and F10 belong to the window system.
        {"alt and F10", {Key(SDL_KEYDOWN, SDLK_LALT), Key(SDL_KEYUP, SDLK_LALT), Key(SDL_KEYDOWN, SDLK_F10)}, {}},
        // Only 32 .. 126 of typed text: é, € and DEL are dropped.
        {"text", {Text("a \xC3\xA9~\x7F\xE2\x82\xAC!")}, {"char 97", "char 32", "char 126", "char 33"}},
        {"move", {Motion(10, 20)}, {"move 10 20"}},
        {"move clamped", {Motion(-5, 900), Motion(70000, 599)}, {"move 0 599", "move 799 599"}},
        // The mouse is captured from the first button down until the last one is up.
        {"left click", {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
         {"capture", "button L down", "button L up", "release"}},
        {"both buttons",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)},
         {"capture", "button L down", "button R down", "button L up", "button R up", "release"}},
        {"middle button and wheel",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE)}, {}},
        // A release without its press (pressed outside the window) is not passed on.
        {"stray release", {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Route(c.events), c.calls) << c.what;
    }
}

// The handler records the ring's count at each onChar: 1, 2 and 3 show that each character is in
// the ring before onChar sees it, whether it comes from the Enter key-down or from the text event.
TEST_F(EngineInputRouterTest, TypedCharactersGoIntoTheRingBeforeOnChar) {
    class RingCheck : public CallLog {
    public:
        explicit RingCheck(TypedCharRing& ring) : ring_(ring) {}
        void onChar(int ch) override { counts.push_back(ring_.Count()); CallLog::onChar(ch); }
        std::vector<int> counts;
        TypedCharRing& ring_;
    } check(typed_);
    router_.SetHandler(&check);
    RouteSdlEvent(Key(SDL_KEYDOWN, SDLK_RETURN), router_, {0, 0, 800, 600}, 800, 600);
    RouteSdlEvent(Text("ok"), router_, {0, 0, 800, 600}, 800, 600);
    EXPECT_EQ(check.counts, (std::vector<int>{1, 2, 3}));
    int32_t ch = 0;
    std::string taken;
    while (typed_.Pop(ch)) taken += std::to_string(ch) + " ";
    // The ring pops first in, first out: Enter's 13, then the codes of "o" and "k".
    EXPECT_EQ(taken, "13 111 107 ");
}

// Positions are mapped as (x - 160) × 800 / 960 and y × 600 / 720 and cut down to whole numbers:
// 1119 gives 799.17 and so 799, and the point (20, 700) in the left bar gives a negative x clamped
// to 0 and y 583.33, so 583.
TEST_F(EngineInputRouterTest, FullScreenPositionsComeOutOfTheLetterbox) {
    // A 1280 × 720 desktop: the 800 × 600 screen scaled to 960 × 720 with bars of 160 each side.
    const ViewportRect letterbox{160, 0, 960, 720};
    EXPECT_EQ(Route({Motion(160, 0), Motion(640, 360), Motion(1119, 719), Motion(20, 700)}, letterbox),
              (std::vector<std::string>{"move 0 0", "move 400 300", "move 799 599", "move 0 583"}));
    EXPECT_EQ(pointer_.x, 0);
    EXPECT_EQ(pointer_.y, 583);
}

// Before any motion the pointer is at -100, -100, off the screen.
TEST_F(EngineInputRouterTest, WithoutAGameInputIsDroppedButThePositionKept) {
    EXPECT_EQ(pointer_.x, -100);
    EXPECT_EQ(pointer_.y, -100);
    router_.SetHandler(nullptr);
    // With no handler the capture callback still runs on the button press and release, but no key,
    // character or button call is made and nothing goes into the ring, while the motion still
    // updates the pointer.
    EXPECT_TRUE(Route({Key(SDL_KEYDOWN, SDLK_a), Text("a"), Motion(5, 6),
                       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)})
                    == (std::vector<std::string>{"capture", "release"}));
    EXPECT_EQ(typed_.Count(), 0);
    EXPECT_EQ(pointer_.x, 5);
    EXPECT_EQ(pointer_.y, 6);
    // Window events are not input.
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    // RouteSdlEvent returns false for an event it does not treat as input.
    EXPECT_FALSE(RouteSdlEvent(window, router_, {0, 0, 800, 600}, 800, 600));
}

}  // namespace
