// Random text for the design block reader, under every file version it knows. The first
// byte picks the version and whether the block has its owner line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/design_text.h"
#include "base/debug_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    if (size < 2) return 0;
    const float versions[] = {0.17f, 0.18f, 0.2f, 0.33f, 0.34f};
    const float version = versions[data[0] % 5];
    const bool hasOwner = (data[0] & 0x80) == 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;
    PetDesign design;
    ReadDesignText(file, design, version, hasOwner);
    std::fclose(file);

    if (std::memchr(design.name_, '\0', sizeof design.name_) == nullptr) std::abort();
    for (const PetDesignPart& part : design.parts_) {
        if (part.type_ == 0) continue;
        if (part.type_ < 1 || part.type_ > 13) std::abort();
        // A type without textures (hair) ends at texture -1.
        const int count = PartTextureCount(part.type_);
        if (count > 0 ? part.texture_ < 0 || part.texture_ >= count : part.texture_ != -1) std::abort();
    }
    ApplyBoundsRule(design);
    FILE* out = std::tmpfile();
    if (out) {
        WriteDesignText(out, design);
        std::fclose(out);
    }
    return 0;
}
