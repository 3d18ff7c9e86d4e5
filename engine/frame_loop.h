#pragma once
// The frame loop of the game and its tools: window events are handled as they come, a frame
// runs when the pacer says one is due and the device is usable, and the time in between is
// slept. A device that needs a reset gets one (font textures released and made again); one
// that cannot be reset closes the window.

#include <functional>

class DrawContext;
class FramePacer;
class GameWindow;
class InputRouter;

// Runs until the window is closed or runFrame returns false. runFrame does the frame's work
// (update, frame begin, draw, frame end).
void RunFrameLoop(GameWindow& window, InputRouter& router, FramePacer& pacer, DrawContext& context,
                  const std::function<bool()>& runFrame);
