// Random text for the pet block reader. The first byte picks the file version.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/farm_pet_text.h"
#include "base/debug_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    if (size < 2) return 0;
    // The first byte picks one of six versions (data[0] % 6), and the rest is the block text; the
    // size check leaves at least one byte of text.
    const float versions[] = {0.14f, 0.15f, 0.18f, 0.2f, 0.33f, 0.34f};
    const float version = versions[data[0] % 6];
    FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;
    FarmPet pet;
    const bool complete = ReadFarmPetText(file, pet, version);
    std::fclose(file);

    // Whatever the reader did, the design name must stay terminated inside its array.
    if (std::memchr(pet.design_.name_, '\0', sizeof pet.design_.name_) == nullptr) std::abort();
    // A read that reports itself complete must have set a nonzero lifespan.
    if (complete && pet.lifespan_ == 0.0f) std::abort();
    FILE* out = std::tmpfile();
    if (out) {
        // Whatever was read, even partly, must be writable.
        WriteFarmPetText(out, pet);
        std::fclose(out);
    }
    return 0;
}
