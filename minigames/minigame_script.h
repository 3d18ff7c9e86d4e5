#pragma once
// Input for a game, frame by frame: what a test or the check tool plays.
//
// The text form has one event a line, '#' starting a comment:
//   <frame> key <vk> down|up     a key (Windows virtual-key code: 37 left, 38 up, 39 right,
//                                40 down, 32 space, 27 Escape)
//   <frame> press <vk>           the key down and up again in that frame
//   <frame> mouse <x> <y>        the pointer moves
//   <frame> left down|up         the left button
//   <frame> click <x> <y>        the pointer moves there and the left button goes down and up
// Events are given to the game before its update of that frame (the first frame is 1).

#include <string>
#include <string_view>
#include <vector>

class MinigameRunner;

struct ScriptedInput {
    enum class Kind { KeyDown, KeyUp, MouseMove, LeftDown, LeftUp };
    int frame = 1;
    Kind kind = Kind::KeyDown;
    int a = 0, b = 0;  // the key, or the pointer's x and y
};

class InputScript {
public:
    // Parses the text form; false with a message naming the line on a line it cannot read.
    bool parse(std::string_view text, std::string& error);

    void keyDown(int frame, int virtualKey) { add({frame, ScriptedInput::Kind::KeyDown, virtualKey, 0}); }
    void keyUp(int frame, int virtualKey) { add({frame, ScriptedInput::Kind::KeyUp, virtualKey, 0}); }
    void press(int frame, int virtualKey) {
        keyDown(frame, virtualKey);
        keyUp(frame, virtualKey);
    }
    void mouseMove(int frame, int x, int y) { add({frame, ScriptedInput::Kind::MouseMove, x, y}); }
    void click(int frame, int x, int y);
    void add(const ScriptedInput& input) { inputs_.push_back(input); }

    // Gives the game the events of that frame, in the order they were added.
    void deliver(int frame, MinigameRunner& runner) const;
    // The last frame that has an event (0 for none).
    int lastFrame() const;
    const std::vector<ScriptedInput>& inputs() const { return inputs_; }

private:
    std::vector<ScriptedInput> inputs_;
};
