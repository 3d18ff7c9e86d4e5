/*
 * Builds pet designs and colours from a CRandom, drawing values in a fixed order, so one seed
 * always gives the same pets.
 */
#include "tools/petsheet/random_designs.h"

namespace {
float Between(CRandom& random, float low, float high) {
    // Maps Next() onto low to high by dividing by 32767: 0 gives low, and 16383 gives about the
    // middle.
    return low + (high - low) * static_cast<float>(random.Next()) / 32767.0f;
}

PetDesignPart RandomPart(CRandom& random, int type, float x, float y) {
    PetDesignPart part;
    part.type_ = static_cast<int8_t>(type);
    // The modulo keeps the picture number below the type's texture count.
    part.texture_ = static_cast<int8_t>(random.Next() % PartTextureCount(type));
    part.x_ = static_cast<int16_t>(x);
    part.y_ = static_cast<int16_t>(y);
    part.scale_ = Between(random, 0.5f, 1.2f);
    part.rotation_ = Between(random, -0.4f, 0.4f);
    part.shade_ = Between(random, 0.6f, 1.0f);
    part.flags_ = static_cast<int8_t>(random.Next() % 2);
    return part;
}
}  // namespace

PetDesign MakeRandomDesign(CRandom& random, int partCount) {
    PetDesign design;
    int used = 0;
    const auto add = [&](const PetDesignPart& part) {
        // Parts beyond partCount or kDesignPartCount are dropped, and because the fixed parts come
        // last, they are the first lost when the cap is lower.
        if (used < partCount && used < kDesignPartCount) design.parts_[used++] = part;
    };
    // Extra parts first, so the body and head cover their roots, as designers place them.
    constexpr int kExtraTypes[] = {kPartHorn, kPartNose, kPartEar, kPartArm, kPartWing, kPartFoot, kPartTail, kPartMisc};
    // partCount 25 gives 20 extras plus the five fixed parts; at 5 or fewer there are no extras.
    const int extras = partCount > 5 ? partCount - 5 : 0;
    for (int i = 0; i < extras; ++i) {
        const int type = kExtraTypes[random.Next() % static_cast<int>(std::size(kExtraTypes))];
        add(RandomPart(random, type, Between(random, -150, 150), Between(random, -120, 150)));
    }
    add(RandomPart(random, kPartBody, 0, Between(random, 30, 90)));
    add(RandomPart(random, kPartHead, 0, Between(random, -80, -30)));
    add(RandomPart(random, kPartEye, -25, -60));
    add(RandomPart(random, kPartEye, 25, -60));
    add(RandomPart(random, kPartMouth, 0, -20));
    SetDesignName(design, "Sheet");
    return design;
}

ClientPet MakeRandomPet(CRandom& random, int partCount) {
    ClientPet pet;
    pet.design = MakeRandomDesign(random, partCount);
    // Each channel lands between 80 and 255.
    pet.red = 80 + random.Next() % 176;
    pet.green = 80 + random.Next() % 176;
    pet.blue = 80 + random.Next() % 176;
    return pet;
}
