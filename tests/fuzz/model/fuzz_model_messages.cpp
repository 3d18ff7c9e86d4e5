// Random message payloads for the readers of designs, design uploads, pets and items.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/design_messages.h"
#include "model/farm_pet.h"
#include "model/item_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Empty inputs are skipped and payloads are capped at 8192 bytes. The first byte picks the
    // reader, and the rest becomes the message body, rewound to 0 so reading starts at its first
    // byte.
    if (size < 1 || size > 8192) return 0;
    NetMessage message(static_cast<int32_t>(size - 1));
    message.WriteBytes(data + 1, static_cast<int32_t>(size - 1));
    message.Seek(0);

    PetDesign design;
    FarmPet pet;
    int32_t slot = 0;
    // Five readers: 0 is a whole design, 1 a design header, 2 upload chunks, 3 a pet and 4 items.
    switch (data[0] % 5) {
        case 0:
            if (ReadDesignRaw(message, design)) {
                if (std::memchr(design.name_, '\0', sizeof design.name_) == nullptr) std::abort();
                ApplyBoundsRule(design);
                LimitTextureRanges(design);
            }
            break;
        case 1: {
            DesignHeaderFields header;
            if (ReadDesignHeader(message, header)) {
                ApplyDesignHeader(design, header, 1, "name");
                // Once applied, the header's values must lie in range: valueA_ in [0, 10], and NaN
                // fails too because both comparisons are false; slotMarker_ in 0..7.
                if (!(design.valueA_ >= 0.0f && design.valueA_ <= 10.0f)) std::abort();
                if (design.slotMarker_ < 0 || design.slotMarker_ > 7) std::abort();
            }
            break;
        }
        case 2: {
            DesignChunk chunk;
            while (ReadDesignChunk(message, chunk)) ApplyDesignChunk(design, chunk);
            ApplyBoundsRule(design);
            break;
        }
        case 3:
            if (ReadFarmPetMessage(message, slot, pet)) {
                if (std::memchr(pet.design_.name_, '\0', sizeof pet.design_.name_) == nullptr) std::abort();
            }
            break;
        default: {
            ItemSlot item;
            // Items are read one after another until the message runs out, and each one is named.
            while (ReadItemMessage(message, slot, item)) {
                (void)ItemDisplayName(item);
            }
            break;
        }
    }
    return 0;
}
