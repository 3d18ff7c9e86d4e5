#pragma once
// The application's window and drawing device: an SDL window with an OpenGL context, windowed
// (client area of the screen size) or full screen on the desktop (the picture scaled to fit
// with its aspect kept). Writes "VideoCardInfo.txt" at creation and the device details to the
// debug log. The system mouse pointer is hidden while the window exists: the game draws its own.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_window.h"
#include "engine/input_router.h"

class D3DApplication : public GameWindow {
public:
    D3DApplication();
    ~D3DApplication() override;
    D3DApplication(const D3DApplication&) = delete;
    D3DApplication& operator=(const D3DApplication&) = delete;

    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetTitle(const std::string& title) override;
    const std::string& Title() const { return title_; }
    // Error boxes off: failures go to standard error only (tools and tests).
    void SetShowErrorBoxes(bool show) { showErrorBoxes_ = show; }

    // Creates the window and the device; false after a fatal error has been shown.
    bool Create(bool windowed);
    void Destroy();

    RenderDevice* Device() override;
    bool PumpEvents(InputRouter& router) override;
    void RequestQuit() override;
    DeviceCheck CheckDevice() override;
    bool ResetDevice() override;

    int BackBufferWidth() const { return width_; }
    int BackBufferHeight() const { return height_; }
    bool Windowed() const { return windowed_; }
    bool Active() const { return active_; }
    bool Ready() const { return ready_; }

    // Where the screen lies in the window (the letterbox of full screen), in window pixels.
    ViewportRect Viewport() const;

    // Shows the text for an error code; fatal adds the closing sentence and closes the window.
    void ShowFrameworkError(uint32_t code, bool fatal);
    static const char* FrameworkErrorText(uint32_t code);

private:
    struct Sdl;

    bool Initialise3D();
    bool ConfirmDevice();
    void WriteDeviceReport();

    std::string title_ = "Base3D Application";
    int width_ = 640;
    int height_ = 480;
    bool windowed_ = true;
    bool active_ = true;
    bool ready_ = false;
    bool sizeChanged_ = false;
    bool showErrorBoxes_ = true;
    bool quitting_ = false;
    std::unique_ptr<Sdl> sdl_;
};
