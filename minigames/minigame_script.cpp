/*
 * Holds scripted input events and parses the text form into them. deliver() hands a frame's events
 * to a runner in the order they were added, and lastFrame() tells a driver how many frames the
 * script needs. parse() appends to whatever the script already holds and stops at the first
 * unreadable line, keeping the events of the lines before it.
 */
#include "minigames/minigame_script.h"

#include <algorithm>
#include <sstream>

#include "minigames/minigame_runner.h"

bool InputScript::parse(std::string_view text, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Drops everything from '#' on, so a comment-only line becomes blank.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        int frame = 0;
        std::string verb;
        if (!(words >> frame)) {
            // A line without a leading number is skipped when it is blank and otherwise is an
            // error.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": no frame number";
            return false;
        }
        words >> verb;
        int a = 0, b = 0;
        std::string state;
        // A frame below 1 makes the line unreadable. Words after a recognised event are ignored.
        bool read = frame >= 1;
        if (verb == "key" && (words >> a >> state) && (state == "down" || state == "up")) {
            state == "down" ? keyDown(frame, a) : keyUp(frame, a);
        } else if (verb == "press" && (words >> a)) {
            press(frame, a);
        } else if (verb == "mouse" && (words >> a >> b)) {
            mouseMove(frame, a, b);
        } else if (verb == "left" && (words >> state) && (state == "down" || state == "up")) {
            add({frame, state == "down" ? ScriptedInput::Kind::LeftDown : ScriptedInput::Kind::LeftUp, 0, 0});
        } else if (verb == "click" && (words >> a >> b)) {
            click(frame, a, b);
        } else {
            read = false;
        }
        if (!read) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

void InputScript::click(int frame, int x, int y) {
    // The pointer moves before the button goes down, so the game sees the click's position.
    mouseMove(frame, x, y);
    add({frame, ScriptedInput::Kind::LeftDown, 0, 0});
    add({frame, ScriptedInput::Kind::LeftUp, 0, 0});
}

void InputScript::deliver(int frame, MinigameRunner& runner) const {
    // Scans every event on each call; events of the same frame keep their added order.
    for (const ScriptedInput& input : inputs_) {
        if (input.frame != frame) continue;
        switch (input.kind) {
        case ScriptedInput::Kind::KeyDown: runner.key(input.a, true); break;
        case ScriptedInput::Kind::KeyUp: runner.key(input.a, false); break;
        case ScriptedInput::Kind::MouseMove: runner.mouseMove(input.a, input.b); break;
        case ScriptedInput::Kind::LeftDown: runner.leftButton(true); break;
        case ScriptedInput::Kind::LeftUp: runner.leftButton(false); break;
        }
    }
}

int InputScript::lastFrame() const {
    int last = 0;
    // An empty script gives 0.
    for (const ScriptedInput& input : inputs_) last = std::max(last, input.frame);
    return last;
}
