#pragma once
// The application's window and drawing device: an SDL window with an OpenGL context, windowed
// (client area of the screen size) or full screen on the desktop (the picture scaled to fit
// with its aspect kept). Writes "VideoCardInfo.txt" at creation and the device details to the
// debug log.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gl_render_device.h"

enum class DeviceCheck { Usable, Lost, NeedsReset };

class D3DApplication {
public:
    D3DApplication();
    virtual ~D3DApplication();
    D3DApplication(const D3DApplication&) = delete;
    D3DApplication& operator=(const D3DApplication&) = delete;

    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    // Error boxes off: failures go to standard error only (tools and tests).
    void SetShowErrorBoxes(bool show) { showErrorBoxes_ = show; }

    // Creates the window and the device; false after a fatal error has been shown.
    virtual bool Create(bool windowed);
    void Destroy();

    // Window events after the shell's own handling: minimise and restore, size changes.
    void MessageHandler(const SDL_Event& event);

    // Before every frame. Usable: draw. Lost: skip this frame and ask again next time.
    // NeedsReset: call ResetDevice (after releasing the font textures).
    DeviceCheck CheckDevice();
    bool ResetDevice();

    RenderDevice* Device() { return device_.get(); }
    GlRenderDevice* GlDevice() { return device_.get(); }
    SDL_Window* Window() { return window_; }
    int BackBufferWidth() const { return width_; }
    int BackBufferHeight() const { return height_; }
    bool Windowed() const { return windowed_; }
    bool Active() const { return active_; }
    bool Ready() const { return ready_; }

    // Window pixel to screen pixel (the letterbox taken out), clamped to the screen.
    void WindowToScreen(int windowX, int windowY, int& x, int& y) const;

    // Shows the text for an error code; fatal adds the closing sentence and closes the window.
    void ShowFrameworkError(uint32_t code, bool fatal);
    static const char* FrameworkErrorText(uint32_t code);

protected:
    virtual bool ConfirmDevice();
    virtual bool Initialise3D();

private:
    void WriteDeviceReport();

    std::string title_ = "Base3D Application";
    int width_ = 640;
    int height_ = 480;
    bool windowed_ = true;
    bool active_ = true;
    bool ready_ = false;
    bool sizeChanged_ = false;
    bool showErrorBoxes_ = true;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderDevice> device_;
};
