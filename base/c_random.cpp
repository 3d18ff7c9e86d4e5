/*
 * Serialises one process-wide CRandom behind a mutex, so seeding and drawing from any thread walk
 * one sequence.
 */
#include "base/c_random.h"

#include <mutex>

namespace {
std::mutex gMutex;
CRandom gShared(1);
}  // namespace

void SeedSharedRandom(uint32_t seed) {
    std::lock_guard<std::mutex> lock(gMutex);
    gShared.Seed(seed);
}

int SharedRandom() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gShared.Next();
}
