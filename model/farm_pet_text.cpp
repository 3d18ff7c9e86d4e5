/*
 * Writes and reads a live pet as text: the design block, then a line of the three qualities and
 * the fourth value. Next comes a line of age, lifespan, stored floats, colour and pattern, then
 * three lines each holding a stored number and a stored time. Reading follows the same order, and
 * the file version decides which fields are present.
 */
#include "model/farm_pet_text.h"

#include "model/design_text.h"
#include "model/text_fields.h"

bool WriteFarmPetText(FILE* file, const FarmPet& pet) {
    bool ok = WriteDesignText(file, pet.design_);
    ok = WriteFormatted(file, "%f %f %f %f\n", pet.quality1_, pet.quality2_, pet.quality3_, pet.fourthValue_) && ok;
    ok = WriteFormatted(file, "%f %f %f %f %d %d %d %d\n", pet.age_, pet.lifespan_, pet.storedFloat1_,
                        pet.storedFloat2_, pet.red_, pet.green_, pet.blue_, pet.pattern_) && ok;
    for (int i = 0; i < 3; ++i) {
        const StoredTime& t = pet.storedTimes_[i];
        // The number and its time are written by two calls but end up on one line, which is how
        // the reader parses them.
        ok = WriteFormatted(file, "%d ", pet.storedNumbers_[i]) && ok;
        ok = WriteFormatted(file, "%d %d %d %d %d %d %d %d\n", t.year_, t.month_, t.day_, t.dayOfWeek_, t.hour_,
                            t.minute_, t.second_, t.millisecond_) && ok;
    }
    return ok;
}

bool ReadFarmPetText(FILE* file, FarmPet& pet, float version) {
    ClearFarmPet(pet);
    if (!ReadDesignText(file, pet.design_, version, true)) return false;

    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    {
        FieldReader fields(line);
        float q1 = 0.0f, q2 = 0.0f, q3 = 0.0f, fourth = 0.0f;
        if (!fields.Float(q1) || !fields.Float(q2) || !fields.Float(q3) || !fields.Float(fourth)) return false;
        pet.quality1_ = q1;
        pet.quality2_ = q2;
        pet.quality3_ = q3;
        pet.fourthValue_ = fourth;
    }

    if (!ReadDataLine(file, line, sizeof line)) return false;
    {
        FieldReader fields(line);
        // lifespan starts at 30, so a file before 0.15, whose line has no lifespan, gets that
        // default.
        float age = 0.0f, lifespan = kNewPetLifespan, stored1 = 0.0f, stored2 = 0.0f;
        int32_t red = 0, green = 0, blue = 0, pattern = 0;
        fields.Float(age);
        if (VersionAtLeast(version, 0.15f)) fields.Float(lifespan);
        fields.Float(stored1) && fields.Float(stored2) && fields.Int(red) && fields.Int(green) && fields.Int(blue) &&
            fields.Int(pattern);
        if (fields.Failed()) return false;
        pet.age_ = age;
        // A stored lifespan of 0 becomes 30; a value of 45 is kept.
        pet.lifespan_ = lifespan == 0.0f ? kNewPetLifespan : lifespan;
        pet.storedFloat1_ = stored1;
        pet.storedFloat2_ = stored2;
        pet.red_ = red;
        pet.green_ = green;
        pet.blue_ = blue;
        pet.pattern_ = pattern;
    }

    for (int i = 0; i < 3; ++i) {
        if (!ReadDataLine(file, line, sizeof line)) return false;
        FieldReader fields(line);
        int32_t number = 0;
        int32_t v[8] = {};
        // Nine numbers are expected on the line, and none is copied into the pet unless all of
        // them read.
        fields.Int(number);
        for (int32_t& value : v) fields.Int(value);
        if (fields.Failed()) return false;
        pet.storedNumbers_[i] = number;
        StoredTime& t = pet.storedTimes_[i];
        // Each value is narrowed to the 16-bit StoredTime field it goes into.
        t.year_ = static_cast<uint16_t>(v[0]);
        t.month_ = static_cast<uint16_t>(v[1]);
        t.day_ = static_cast<uint16_t>(v[2]);
        t.dayOfWeek_ = static_cast<uint16_t>(v[3]);
        t.hour_ = static_cast<uint16_t>(v[4]);
        t.minute_ = static_cast<uint16_t>(v[5]);
        t.second_ = static_cast<uint16_t>(v[6]);
        t.millisecond_ = static_cast<uint16_t>(v[7]);
    }
    return true;
}
