#pragma once
// The game's window and drawing device as the shell sees it. D3DApplication is the SDL and
// OpenGL one; a headless one can stand in for it in tests.

#include <string>

class InputRouter;
class RenderDevice;

enum class DeviceCheck { Usable, Lost, NeedsReset };

class GameWindow {
public:
    virtual ~GameWindow() = default;

    virtual RenderDevice* Device() = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // Handles every waiting window event: input goes through the router, window changes to
    // the window itself. False once the window was asked to close (its close button or
    // RequestQuit), and from then on.
    virtual bool PumpEvents(InputRouter& router) = 0;
    virtual void RequestQuit() = 0;

    // Before every frame. Usable: draw. Lost: skip this frame and ask again next time.
    // NeedsReset: release the font textures, ResetDevice, create them again.
    virtual DeviceCheck CheckDevice() = 0;
    virtual bool ResetDevice() = 0;
};
