// One frame of heavy 2D drawing: 2000 pictures and 200 lines of text, drawn and presented
// through the real window and OpenGL device (Mesa's software renderer under Xvfb in CI).
// Needs a display: run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/bench_window.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/picture.h"

namespace {

struct Scene {
    BenchWindow window;
    std::vector<std::unique_ptr<Picture>> pictures;

    bool Open() {
        if (!window.Open(WENLOW_BENCH_SOURCE_DIR)) return false;
        // A handful of pictures of typical sizes, as a screen full of pets, items and buttons has.
        const int sizes[5] = {16, 32, 48, 64, 128};
        for (int i = 0; i < 5; ++i) {
            const int s = sizes[i];
            std::vector<uint32_t> texels(static_cast<size_t>(s) * s);
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) texels[y * s + x] = ((x + y) % 7 == 0) ? 0u : 0xFF406080u + i * 0x1020;
            pictures.push_back(Picture::FromTexels(*window.context, s, s, std::move(texels)));
        }
        return true;
    }

    void Frame(int frame, int pictureCount, int textLines) {
        window.context->FrameBegin(PackColour(0, 0, 30, 255));
        window.context->SetTextureAddress(TextureAddress::Clamp);  // as the screens' art sets leave it
        for (int i = 0; i < pictureCount; ++i) {
            Picture* picture = pictures[i % pictures.size()].get();  // a different picture every time
            const float x = static_cast<float>((i * 37 + frame) % 800);
            const float y = static_cast<float>((i * 53) % 600);
            if (i % 4 == 0) picture->DrawRotated(x, y, 0.01f * i, 0.8f, 255, 255, 255, 255);
            else picture->DrawCentered(x, y, true);
        }
        for (int line = 0; line < textLines; ++line) {
            const float top = static_cast<float>((line * 3) % 590);
            window.context->DrawText("The quick brown fox jumps over the lazy dog 0123456789", 1 + line % 4, 255, 255, 255,
                              255, 10, top, 790, top + 40, line % 2 == 0, false);
        }
        window.context->FrameEnd();
    }
};

void DrawFrame(benchmark::State& state) {
    static Scene scene;
    static bool opened = scene.Open();
    if (!opened) {
        state.SkipWithError("no display or no OpenGL device (run under Xvfb)");
        return;
    }
    int frame = 0;
    const int pictureCount = static_cast<int>(state.range(0));
    const int textLines = static_cast<int>(state.range(1));
    for (auto _ : state) scene.Frame(frame++, pictureCount, textLines);
}

}  // namespace

// CPU time of the whole process per frame, the software renderer's worker threads included.
BENCHMARK(DrawFrame)
    ->Name("DrawFrame/process_cpu")
    ->ArgNames({"pictures", "text_lines"})
    ->Args({2000, 200})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
// CPU time of the drawing thread alone.
// The same, and the parts alone.
BENCHMARK(DrawFrame)
    ->Name("DrawFrame/main_thread_cpu")
    ->ArgNames({"pictures", "text_lines"})
    ->Args({2000, 200})
    ->Args({2000, 0})
    ->Args({0, 200})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
