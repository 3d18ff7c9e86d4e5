/*
 * Drives frames: events are pumped on each pass, the pacer decides whether a frame is due, and the
 * device is checked, and reset when needed, before runFrame is called.
 */
#include "engine/frame_loop.h"

#include "engine/draw_context.h"
#include "engine/frame_pacer.h"
#include "engine/game_window.h"
#include "engine/input_router.h"

namespace {

// True when a frame may be drawn now.
bool DeviceReady(GameWindow& window, DrawContext& context) {
    switch (window.CheckDevice()) {
    case DeviceCheck::Usable: return true;
    case DeviceCheck::Lost: return false;
    case DeviceCheck::NeedsReset: break;
    }
    context.ReleaseFontTextures();
    if (!window.ResetDevice()) {
        window.RequestQuit();
        return false;
    }
    context.RecreateFontTextures();
    // Initialise sets the base render states again on the reset device.
    context.Initialise();
    return true;
}

}  // namespace

void RunFrameLoop(GameWindow& window, InputRouter& router, FramePacer& pacer, DrawContext& context,
                  const std::function<bool()>& runFrame) {
    while (window.PumpEvents(router)) {
        if (!pacer.StartFrameIfDue()) {
            // When no frame is due, the rest of the interval is slept and events are pumped again
            // before the next try.
            pacer.SleepUntilDue();
            continue;
        }
        if (!DeviceReady(window, context)) continue;
        if (!runFrame()) return;
    }
}
