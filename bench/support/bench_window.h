#pragma once
// The window, device and drawing context the drawing benchmarks draw through: the real SDL
// window and OpenGL device, the game's data folder and its fonts. Needs a display (Xvfb with
// LIBGL_ALWAYS_SOFTWARE=1 where there is no screen).

#include <cstdlib>
#include <memory>

#include "base/c_random.h"
#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"

struct BenchWindow {
    std::unique_ptr<D3DApplication> application;
    CRandom random{1};
    std::unique_ptr<DrawContext> context;

    // False without a display, a window, a device or the fonts.
    bool Open(const char* gameDirectory) {
        if (!std::getenv("DISPLAY")) return false;
        SetGameDirectory(gameDirectory);
        application = std::make_unique<D3DApplication>();
        application->SetScreenSize(kScreenWidth, kScreenHeight);
        application->SetShowErrorBoxes(false);
        if (!application->Create(true)) return false;
        context = std::make_unique<DrawContext>(*application->Device(), nullptr, DrawContext::Clock{}, random);
        context->Initialise();
        return LoadFonts(*context);
    }
};
