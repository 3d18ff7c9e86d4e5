#pragma once
// A game window without a display, for running the frame loop in tests: the device is a
// recording one, device checks follow a script, input is whatever the test routes, and the
// window closes after a number of pumps or when asked. With ManualFrameClock, time moves only
// when the pacer sleeps or the test moves it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_pacer.h"
#include "engine/game_window.h"
#include "engine/input_router.h"
#include "engine/render_device.h"

class ManualFrameClock : public FrameClock {
public:
    explicit ManualFrameClock(uint32_t start = 0) : now(start) {}
    uint32_t NowMilliseconds() override { return now; }
    void Sleep(uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
    uint32_t now;
    std::vector<uint32_t> sleeps;
};

class HeadlessWindow : public GameWindow {
public:
    explicit HeadlessWindow(RenderDevice& device) : device_(device) {}

    RenderDevice* Device() override { return &device_; }
    void SetTitle(const std::string& newTitle) override { title = newTitle; }
    // Runs onPump (where a test can feed input to the router), then says whether to go on.
    bool PumpEvents(InputRouter& router) override {
        if (quit) return false;
        if (++pumps > maxPumps) return false;
        if (onPump) onPump(router);
        return !quit;
    }
    void RequestQuit() override { quit = true; }
    DeviceCheck CheckDevice() override {
        if (checks.empty()) return DeviceCheck::Usable;
        const DeviceCheck next = checks.front();
        checks.erase(checks.begin());
        return next;
    }
    bool ResetDevice() override {
        ++resets;
        return resetWorks;
    }

    std::function<void(InputRouter&)> onPump;
    std::vector<DeviceCheck> checks;  // answers of CheckDevice, then Usable
    bool resetWorks = true;
    bool quit = false;
    int pumps = 0;
    int maxPumps = 100000;
    int resets = 0;
    std::string title;

private:
    RenderDevice& device_;
};
