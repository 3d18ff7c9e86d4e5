/*
 * Implements the game window with SDL and OpenGL. Create initialises SDL video, writes the display
 * report and opens a hidden window; Initialise3D then makes the context, checks its version,
 * builds the render device and only then shows the window. PumpEvents feeds input to the router
 * each frame and turns window events into the quitting, active and size flags that CheckDevice and
 * ResetDevice read. A fatal error prints its message, may show a box, and tears everything down
 * through Destroy, which also runs from the destructor.
 */
#include "engine/d3d_application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/sdl/gl_render_device.h"
#include "engine/sdl/sdl_input.h"
#include "base/debug_output.h"

namespace {

// These codes are passed to ShowFrameworkError, which looks up their texts in FrameworkErrorText.
constexpr uint32_t kErrorNoDirect3D = 0x82000001;
constexpr uint32_t kErrorNoDevices = 0x82000003;
constexpr uint32_t kErrorNoWindowedDevice = 0x82000004;

const char* GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can return null when there is no usable context, so a placeholder keeps the log
    // formats valid.
    return text ? text : "(unknown)";
}

}  // namespace

// Keeps the SDL handles out of the header; Destroy releases the device before deleting the
// context.
struct D3DApplication::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderDevice> device;
    bool pointerHidden = false;
};

D3DApplication::D3DApplication() : sdl_(std::make_unique<Sdl>()) {}

D3DApplication::~D3DApplication() {
    Destroy();
}

void D3DApplication::SetTitle(const std::string& title) {
    title_ = title;
    // Before Create, only the stored title changes; the window takes it when it is created.
    if (sdl_->window) SDL_SetWindowTitle(sdl_->window, title_.c_str());
}

// Unknown codes get a generic text rather than null, so callers can always print the result.
const char* D3DApplication::FrameworkErrorText(uint32_t code) {
    switch (code) {
    case 0x8007000E: return "Not enough memory.";
    case 0x82000001:
        return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
               "installed on your\nsystem.\n";
    case 0x82000003: return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004:
        return "This game cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
               "desktop settings to a\n16- or 32-bit display mode and re-run this\ngame.";
    case 0x82000005: return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006:
        return "This game requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case 0x82000007: return "Your Direct3D hardware accelerator cannot\nrender into a window.\n";
    case 0x82000008:
        return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
               "settings.\n";
    case 0x82000009:
        return "This game requires functionality that is\nnot available on your Direct3D hardware\naccelerator with the "
               "current desktop display\nsettings.\n";
    case 0x8200000A:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000B: return "Could not load required media.";
    case 0x8200000C: return "Could not reset the Direct3D device.";
    case 0x8876017C: return "Not enough video memory.";
    default: return "Undocumented application error.\n";
    }
}

void D3DApplication::ShowFrameworkError(uint32_t code, bool fatal) {
    std::string text = FrameworkErrorText(code);
    // Only fatal errors add the closing sentence, show the box and destroy the window.
    if (fatal) text += "\n\nSorry, but this game won't run.";
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    if (fatal) {
        // The box needs SDL video to be up; without it, or with boxes turned off, standard error
        // alone carries the message.
        if (showErrorBoxes_ && SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_.c_str(), text.c_str(), sdl_->window);
        }
        Destroy();
    }
}

bool D3DApplication::Create(bool windowed) {
    windowed_ = windowed;
    // Video is initialised only once; a later Create reuses it, since Destroy never shuts it down.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            DebugPrintLine("Video Error: %s", SDL_GetError());
            ShowFrameworkError(kErrorNoDirect3D, true);
            return false;
        }
    }
    // The report is written before any window exists, so it is produced even when creation later
    // fails.
    WriteDeviceReport();

    // Eight bits per channel, a 16-bit depth buffer, no stencil, double buffering and the
    // compatibility profile are requested before the window and context exist, because SDL applies
    // these settings when it creates them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    // The window stays hidden until the device is ready, and full screen uses the desktop's mode
    // instead of changing it.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl_->window = SDL_CreateWindow(title_.c_str(), 20, 15, width_, height_, flags);
    if (!sdl_->window) {
        DebugPrintLine("Video Error: %s", SDL_GetError());
        // A window or context failure reports the no-windowed-device code when windowed and the
        // no-devices code otherwise.
        ShowFrameworkError(windowed ? kErrorNoWindowedDevice : kErrorNoDevices, true);
        return false;
    }
    if (!Initialise3D()) {
        ShowFrameworkError(windowed ? kErrorNoWindowedDevice : kErrorNoDevices, true);
        return false;
    }
    ready_ = true;
    return true;
}

bool D3DApplication::Initialise3D() {
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context) {
        // A smaller depth buffer or none at all is the last resort of a poor driver.
        DebugPrintLine("Video Error: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    // Frame pacing is the frame loop's: never wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    // A failed version check leaves the context alive; Destroy, reached through the fatal error,
    // deletes it.
    if (!ConfirmDevice()) return false;

    // Reads back the depth bits the driver actually granted, which may differ from the 16
    // requested.
    int depthBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    DebugLogFormat("%s\n%s\n", GlString(GL_RENDERER), GlString(GL_VERSION));
    DebugLogFormat("      ************Device: %s\n", GlString(GL_VENDOR));
    DebugLogFormat("      Depth Stencil Format %d\n", depthBits);
    DebugPrintLine("Video: %s, OpenGL %s, depth %d bits", GlString(GL_RENDERER), GlString(GL_VERSION), depthBits);

    // The device is made once the context is current, and the window is shown only after it, so
    // nothing appears before a usable device exists.
    sdl_->device = std::make_unique<GlRenderDevice>(sdl_->window, width_, height_);
    SDL_ShowWindow(sdl_->window);
    // Typed characters arrive as text input; the game draws its own mouse pointer.
    SDL_StartTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    // Recorded so that Destroy shows the system pointer again only if it was hidden here.
    sdl_->pointerHidden = true;
    return true;
}

bool D3DApplication::ConfirmDevice() {
    // Additive particles need the blend factor one as source and destination: every OpenGL
    // has it. What can be missing is a usable context of version 1.3 or later.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    int major = 0, minor = 0;
    // The version string starts with major.minor: "2.1 ..." parses to 2 and 1 and passes, while
    // "1.2" fails.
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 3);
}

void D3DApplication::WriteDeviceReport() {
    // The file is truncated and receives only its heading; the per-display details go to the debug
    // log.
    if (FILE* file = std::fopen("VideoCardInfo.txt", "w")) {
        std::fputs("QELT video system enumeration\n\n", file);
        std::fclose(file);
    }
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        const char* name = SDL_GetDisplayName(display);
        DebugLogFormat("%s\n%s\n", name ? name : "(display)", SDL_GetCurrentVideoDriver());
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
            DebugLogFormat("Desktop is %dx%d, %dhz, Format %d\n", desktop.w, desktop.h, desktop.refresh_rate,
                    static_cast<int>(SDL_BITSPERPIXEL(desktop.format)));
        }
        const int modes = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < modes; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            DebugLogFormat("   Mode: %04dx%04d, %04dhz, Format %03d\n", mode.w, mode.h, mode.refresh_rate,
                    static_cast<int>(SDL_BITSPERPIXEL(mode.format)));
        }
    }
}

void D3DApplication::Destroy() {
    // Each handle is nulled after release so that Destroy can safely run twice, as it does after
    // ShowFrameworkError and again from the destructor.
    ready_ = false;
    sdl_->device.reset();
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    sdl_->context = nullptr;
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    sdl_->window = nullptr;
    if (sdl_->pointerHidden) SDL_ShowCursor(SDL_ENABLE);
    sdl_->pointerHidden = false;
    // SDL's video stays up until the process ends: quitting it unloads the X libraries, and
    // whatever they keep till exit would then show up in leak checks as unknown code.
}

RenderDevice* D3DApplication::Device() {
    return sdl_->device.get();
}

bool D3DApplication::PumpEvents(InputRouter& router) {
    if (!sdl_->window) return false;
    // Capture is routed to SDL so that a drag keeps receiving mouse events after the pointer
    // leaves the window.
    router.SetCapture([](bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); });
    // Some window systems show the pointer again on their own (entering the window).
    SDL_ShowCursor(SDL_DISABLE);
    // The viewport and window id are read once per pump, and RouteSdlEvent receives the same
    // viewport and screen size for every event.
    const ViewportRect viewport = Viewport();
    const Uint32 windowId = SDL_GetWindowID(sdl_->window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quitting_ = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.windowID != windowId) continue;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: active_ = false; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: active_ = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: sizeChanged_ = true; break;
            case SDL_WINDOWEVENT_CLOSE: quitting_ = true; break;
            default: break;
            }
            continue;
        }
        RouteSdlEvent(event, router, viewport, width_, height_);
    }
    // Returns false once a quit has been requested, whether by a quit event, a window close or
    // RequestQuit.
    return !quitting_;
}

void D3DApplication::RequestQuit() {
    quitting_ = true;
}

DeviceCheck D3DApplication::CheckDevice() {
    // Before Create succeeds, or after Destroy, the device counts as lost.
    if (!ready_ || !sdl_->device) return DeviceCheck::Lost;
    // OpenGL has no lost device; what can happen is that the context stops being current or
    // the window changes size (full screen on another display). Frames go on while minimised,
    // so the in-process server keeps its pace.
    if (SDL_GL_GetCurrentContext() != sdl_->context) {
        // A context that can be made current again still needs a reset, so that the device
        // reapplies its states.
        if (SDL_GL_MakeCurrent(sdl_->window, sdl_->context) != 0) return DeviceCheck::Lost;
        return DeviceCheck::NeedsReset;
    }
    if (sizeChanged_) return DeviceCheck::NeedsReset;
    return DeviceCheck::Usable;
}

bool D3DApplication::ResetDevice() {
    if (!sdl_->device || SDL_GL_MakeCurrent(sdl_->window, sdl_->context) != 0) return false;
    // Clearing the flag here means one size change asks for only one reset.
    sizeChanged_ = false;
    sdl_->device->SetRenderTarget(0);
    sdl_->device->ApplyAllStates();
    return true;
}

ViewportRect D3DApplication::Viewport() const {
    ViewportRect viewport{0, 0, width_, height_};
    // Without a device, the viewport is the whole screen size from the origin.
    if (sdl_->device) sdl_->device->ViewportRect(viewport.x, viewport.y, viewport.width, viewport.height);
    return viewport;
}
