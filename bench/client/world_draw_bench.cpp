// One world frame with a crowd: the world's background, platforms and flags, the own pet and
// 100 other players' pets of 30 parts each in view with their name plates, walking toward
// their targets, presented through the real window and OpenGL device. Needs a display: run
// under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/pet_movement.h"
#include "client/pet_renderer.h"
#include "client/world_map.h"
#include "bench/support/bench_window.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "tools/petsheet/random_designs.h"
#include "uikit/art_set.h"

namespace {

struct World {
    BenchWindow window;
    std::unique_ptr<PetRenderer> renderer;
    std::unique_ptr<ArtSet> artSet;
    ClientWorldMap map;
    std::vector<ClientPet> pets;
    int frame = 0;

    bool Open() {
        if (!window.Open(WENLOW_BENCH_SOURCE_DIR)) return false;
        renderer = std::make_unique<PetRenderer>(*window.context);
        artSet = std::make_unique<ArtSet>(*window.context);
        if (artSet->load("dat\\world-artset.dat") == 0) return false;
        if (!map.load(ResolveGamePath(kWorldMapFileName).c_str())) return false;
        CRandom designs(5);
        for (int i = 0; i <= 100; ++i) {
            ClientPet pet = MakeRandomPet(designs, 30);
            pet.playersPet = true;
            pet.scale = 0.3f;
            pet.id = i;
            pet.name = "player" + std::to_string(i);
            pet.x = 200.0f + static_cast<float>(designs.Next() % 700);
            pet.y = 1650.0f - static_cast<float>(designs.Next() % 500);
            pet.targetX = pet.x + static_cast<float>(designs.Next() % 200) - 100.0f;
            pet.targetY = pet.y;
            pets.push_back(pet);
        }
        window.context->View().centreX = 600.0f;
        window.context->View().centreY = 1400.0f;
        return true;
    }

    void Frame() {
        ++frame;
        for (ClientPet& pet : pets) MoveOtherPlayersPet(pet, map);
        window.context->FrameBegin(0xFF000000u);
        artSet->draw();
        map.draw(*window.context);
        for (ClientPet& pet : pets) renderer->drawPet(pet, frame, PetRenderer::kNoOverride, 0, 1, 1.0f, true);
        window.context->FrameEnd();
    }
};

void WorldFrame(benchmark::State& state) {
    static World world;
    static bool opened = world.Open();
    if (!opened) {
        state.SkipWithError("no display, no OpenGL device or no world art under dat/ (run under Xvfb)");
        return;
    }
    for (auto _ : state) world.Frame();
    state.counters["pets"] = static_cast<double>(world.pets.size());
}

}  // namespace

// CPU time of the whole process per frame, the software renderer's worker threads included.
BENCHMARK(WorldFrame)->Name("WorldFrame/process_cpu")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// CPU time of the drawing thread alone.
BENCHMARK(WorldFrame)->Name("WorldFrame/main_thread_cpu")->Unit(benchmark::kMillisecond);
