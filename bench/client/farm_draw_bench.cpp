// One farm frame: the farm's background, five wandering pets of 30 parts each drawn animated,
// the inventory board with twenty potions, the title and money, presented through the real
// window and OpenGL device. Needs a display: run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/inventory_view.h"
#include "client/pet_movement.h"
#include "client/pet_renderer.h"
#include "bench/support/bench_window.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/picture.h"
#include "tools/petsheet/random_designs.h"
#include "uikit/art_set.h"

namespace {

struct Farm {
    BenchWindow window;
    std::unique_ptr<PetRenderer> renderer;
    std::unique_ptr<ArtSet> artSet;
    std::vector<ClientPet> pets;
    std::vector<Picture*> potions;
    int frame = 0;

    bool Open() {
        if (!window.Open(WENLOW_BENCH_SOURCE_DIR)) return false;
        renderer = std::make_unique<PetRenderer>(*window.context);
        artSet = std::make_unique<ArtSet>(*window.context);
        if (artSet->load("dat\\farm-artset.dat") == 0) return false;
        CRandom designs(3);
        for (int i = 0; i < 5; ++i) {
            ClientPet pet = MakeRandomPet(designs, 30);
            pet.scale = 0.4f;
            pet.x = 150.0f + 80.0f * static_cast<float>(i);
            pet.y = 420.0f;
            pets.push_back(pet);
        }
        for (int slot = 0; slot < InventoryView::kBoardSlots; ++slot) {
            char name[32];
            std::snprintf(name, sizeof name, "dat\\item%02d%02d.png", 1 + slot % 6, slot % 8);
            potions.push_back(window.context->GetPicture(name));
        }
        return true;
    }

    void Frame() {
        ++frame;
        for (ClientPet& pet : pets) MoveFarmPet(pet, window.random);
        window.context->FrameBegin(0xFF000000u);
        artSet->draw();
        for (ClientPet& pet : pets) renderer->drawPet(pet, frame);
        if (Picture* board = window.context->GetPicture("dat\\InvSlotBoard.png")) board->DrawCentered(695, 125, true);
        for (int slot = 0; slot < InventoryView::kBoardSlots; ++slot) {
            float x = 0, y = 0;
            InventoryView::SlotCentre(slot, x, y);
            if (potions[static_cast<size_t>(slot)]) potions[static_cast<size_t>(slot)]->DrawCentered(x, y, true);
        }
        window.context->DrawText("1234", 3, 55, 55, 55, 255, 96, 44, 798, 200, false, false);
        window.context->DrawText("tester's farm", 4, 255, 255, 255, 255, 2, 100, 598, 150, true, false);
        window.context->FrameEnd();
    }
};

void FarmFrame(benchmark::State& state) {
    static Farm farm;
    static bool opened = farm.Open();
    if (!opened) {
        state.SkipWithError("no display, no OpenGL device or no farm art under dat/ (run under Xvfb)");
        return;
    }
    for (auto _ : state) farm.Frame();
    state.counters["parts"] = 5 * 30;
}

}  // namespace

// CPU time of the whole process per frame, the software renderer's worker threads included.
BENCHMARK(FarmFrame)->Name("FarmFrame/process_cpu")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// CPU time of the drawing thread alone.
BENCHMARK(FarmFrame)->Name("FarmFrame/main_thread_cpu")->Unit(benchmark::kMillisecond);
