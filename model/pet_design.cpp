/*
 * Provides the part-type table and routines that clear, rename, count and clamp a PetDesign record
 * in place. A received design goes through SanitiseReceivedDesign. It empties parts of unknown
 * types and replaces non-finite floats, then calls LimitTextureRanges, so textures are clamped
 * only against known types. ApplyBoundsRule separately clamps the positions of mouths, eyes, feet
 * and bodies to the canvas, using each part's scale.
 */
#include "model/pet_design.h"

#include <cmath>
#include <cstring>

#include "base/text_helpers.h"

namespace {
struct PartTypeInfo {
    const char* name;
    int textures;
};

// Indexed by part type.
constexpr PartTypeInfo kPartTypes[kPartTypeCount] = {
    {"NOTHING", 0}, {"npHair", 0},  {"npHorn", 10}, {"npNose", 5},  {"npMouth", 15},
    {"npEar", 10},  {"npHead", 10}, {"npBody", 14}, {"npArm", 10},  {"npWing", 5},
    {"npEye", 60},  {"npFoot", 13}, {"npTail", 6},  {"npMisc", 12},
};

// Truncates a bound towards zero and keeps it within the field's range, whatever the scale
// (an uploaded scale may be huge, infinite or not a number).
int16_t TruncatedBound(double value) {
    // Infinities are caught here; ApplyBoundsRule turns a NaN half size into 0 before any call.
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<int16_t>(std::trunc(value));
}

// Example: a body at scale 1 has half size 64, so x is kept within -176 to 176. If the half size
// exceeds the canvas half, low passes high and the value ends at high, because that check runs
// last.
void LimitCoordinate(int16_t& value, float halfSize, float canvasHalf) {
    const int16_t low = TruncatedBound(halfSize - canvasHalf);
    const int16_t high = TruncatedBound(canvasHalf - halfSize);
    if (value < low) value = low;
    if (value > high) value = high;
}
}  // namespace

const char* PartTypeName(int type) { return IsKnownPartType(type) ? kPartTypes[type].name : ""; }

int PartTextureCount(int type) { return IsKnownPartType(type) ? kPartTypes[type].textures : 0; }

void ClearDesign(PetDesign& design) {
    design = PetDesign{};
    SetDesignName(design, "EMPTY");
    design.owner_ = 0;
    design.slotMarker_ = -1;
}

void SetDesignName(PetDesign& design, const char* text, int maxLength) {
    if (maxLength > kDesignNameSize - 1) maxLength = kDesignNameSize - 1;
    if (maxLength < 0) maxLength = 0;
    // Zeroing the whole field leaves no old bytes after the new terminator, which matters because
    // the record is sent and stored raw.
    std::memset(design.name_, 0, sizeof design.name_);
    CopyBounded(text, maxLength + 1, design.name_, kDesignNameSize);
}

void KeepDesignNameOnOneLine(PetDesign& design) {
    // The scan stops at the terminator, or at the field's end if there is none.
    for (char& c : design.name_) {
        if (c == '\0') break;
        // The unsigned cast keeps bytes 128-255 from reading as negative and becoming spaces.
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    }
}

int CountDesignParts(const PetDesign& design) {
    int count = 0;
    for (const PetDesignPart& part : design.parts_) {
        if (part.type_ != 0) ++count;
    }
    return count;
}

void LimitTextureRanges(PetDesign& design) {
    for (PetDesignPart& part : design.parts_) {
        if (part.type_ == 0) continue;
        int texture = part.texture_;
        if (texture < 0) texture = 0;
        // Example: an eye has 60 textures, so 75 becomes 59 and -3 becomes 0.
        if (texture > PartTextureCount(part.type_) - 1) texture = PartTextureCount(part.type_) - 1;
        part.texture_ = static_cast<int8_t>(texture);
    }
}

void SanitiseReceivedDesign(PetDesign& design) {
    for (PetDesignPart& part : design.parts_) {
        if (part.type_ < 1 || part.type_ >= kPartTypeCount) {
            // The whole part is reset, so an unknown type leaves an all-zero empty part.
            part = PetDesignPart{};
            continue;
        }
        if (!std::isfinite(part.scale_)) part.scale_ = 1.0f;
        if (!std::isfinite(part.rotation_)) part.rotation_ = 0.0f;
        if (!std::isfinite(part.shade_)) part.shade_ = 1.0f;
    }
    // This runs after the type check, so every part it touches has a known type.
    LimitTextureRanges(design);
    design.name_[kDesignNameSize - 1] = '\0';
}

void ApplyBoundsRule(PetDesign& design) {
    for (PetDesignPart& part : design.parts_) {
        float factor;
        switch (part.type_) {
            case kPartMouth:
            case kPartEye:
            case kPartFoot:
                factor = 20.0f;
                break;
            case kPartBody:
                factor = 64.0f;
                break;
            default:
                continue;
        }
        float halfSize = factor * part.scale_;
        // A NaN scale, possible on a design not sanitised first, gives half size 0 and the plain
        // canvas limits.
        if (std::isnan(halfSize)) halfSize = 0.0f;
        LimitCoordinate(part.x_, halfSize, 240.0f);
        LimitCoordinate(part.y_, halfSize, 210.0f);
    }
}
