// One frame of the 3D Bounce scene: the table, the lit ship, ten spinning targets and 600 live
// particles (both emitters full), with the score text on top, drawn and presented through the
// real window and OpenGL device. Needs a display: run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/bench_window.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "tools/engine-check/bounce_scene.h"

namespace {

struct Window {
    BenchWindow window;
    std::unique_ptr<BounceScene> scene;

    bool Open() {
        if (!window.Open(WENLOW_BENCH_SOURCE_DIR)) return false;
        scene = std::make_unique<BounceScene>(*window.context, 10);
        if (!scene->Load()) return false;
        // Lives long enough that the pools stay full while the benchmark runs.
        for (ParticleEmitter3D* emitter : {&scene->Sparks(), &scene->Exhaust()}) {
            emitter->lifeRange = {1e9f, 1e9f};
            emitter->speedRange = {0.0f, 0.05f};
            emitter->spawn = {0.0f, 0.0f, -200.0f};
            emitter->Emit(emitter->Capacity(), 1.0f, 0.6f, 0.2f, 1.0f);
        }
        return scene->Sparks().AliveCount() + scene->Exhaust().AliveCount() == 600;
    }

    void Frame() {
        scene->Update();
        window.context->FrameBegin(PackColour(40, 48, 80, 255));
        scene->Draw();
        window.context->DrawText("Score 700", 2, 255, 255, 255, 255, 80, 574, 800, 600, false, false);
        window.context->DrawText("Time Left 1234", 2, 255, 255, 255, 255, 200, 574, 800, 600, false, false);
        window.context->FrameEnd();
    }
};

void BounceFrame(benchmark::State& state) {
    static Window window;
    static bool opened = window.Open();
    if (!opened) {
        state.SkipWithError("no display, no OpenGL device or no meshes under dat/ (run under Xvfb)");
        return;
    }
    for (auto _ : state) window.Frame();
    state.counters["particles"] =
        static_cast<double>(window.scene->Sparks().AliveCount() + window.scene->Exhaust().AliveCount());
}

}  // namespace

// CPU time of the whole process per frame, the software renderer's worker threads included.
BENCHMARK(BounceFrame)->Name("BounceFrame/process_cpu")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// CPU time of the drawing thread alone.
BENCHMARK(BounceFrame)->Name("BounceFrame/main_thread_cpu")->Unit(benchmark::kMillisecond);
