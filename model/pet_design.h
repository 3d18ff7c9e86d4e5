#pragma once
// A pet design: up to 100 drawn parts placed on a common canvas, a few whole-design
// values and the designer. The record travels raw in messages and is stored in user
// files, so its layout is fixed to the byte.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are sent and stored little-endian");

constexpr int kDesignPartCount = 100;
constexpr int kDesignNameSize = 32;
constexpr int kPartTypeCount = 14;  // types 0 ("NOTHING") to 13

// Part types; 0 marks an empty part.
enum PartType : int {
    kPartNothing = 0,
    kPartHair = 1,
    kPartHorn = 2,
    kPartNose = 3,
    kPartMouth = 4,
    kPartEar = 5,
    kPartHead = 6,
    kPartBody = 7,
    kPartArm = 8,
    kPartWing = 9,
    kPartEye = 10,
    kPartFoot = 11,
    kPartTail = 12,
    kPartMisc = 13,
};

struct PetDesignPart {
    int8_t type_ = 0;
    int8_t texture_ = 0;
    int8_t flags_ = 0;  // bit 0: draw mirrored
    uint8_t reserved_ = 0;
    int16_t x_ = 0;  // offset from the canvas centre
    int16_t y_ = 0;
    float scale_ = 0.0f;
    float rotation_ = 0.0f;  // radians
    float shade_ = 0.0f;     // 0 to 1
};

struct PetDesign {
    PetDesignPart parts_[kDesignPartCount] = {};  // drawing order
    int32_t offsetValue_ = 0;  // ground offset: the ground line is drawn at 450 + this
    float valueA_ = 0.0f;
    float valueC_ = 0.0f;  // C comes before B in the record
    float valueB_ = 0.0f;
    int32_t owner_ = 0;  // user id of the designer; -1 in an emptied slot
    char name_[kDesignNameSize] = {};  // designer's display name
    int32_t slotMarker_ = -1;  // design slot 0-7 it was saved into; -1 = empty slot
    int32_t price_ = 0;        // only used in book page messages
};

static_assert(sizeof(PetDesignPart) == 20);
static_assert(offsetof(PetDesignPart, texture_) == 1);
static_assert(offsetof(PetDesignPart, flags_) == 2);
static_assert(offsetof(PetDesignPart, x_) == 4);
static_assert(offsetof(PetDesignPart, y_) == 6);
static_assert(offsetof(PetDesignPart, scale_) == 8);
static_assert(offsetof(PetDesignPart, rotation_) == 12);
static_assert(offsetof(PetDesignPart, shade_) == 16);
static_assert(sizeof(PetDesign) == 2060);
static_assert(offsetof(PetDesign, offsetValue_) == 2000);
static_assert(offsetof(PetDesign, valueA_) == 2004);
static_assert(offsetof(PetDesign, valueC_) == 2008);
static_assert(offsetof(PetDesign, valueB_) == 2012);
static_assert(offsetof(PetDesign, owner_) == 2016);
static_assert(offsetof(PetDesign, name_) == 2020);
static_assert(offsetof(PetDesign, slotMarker_) == 2052);
static_assert(offsetof(PetDesign, price_) == 2056);

// The type's name as used in texture file names ("dat\%s%02d0.png"); "" for a type
// outside 0-13.
const char* PartTypeName(int type);
// Number of textures of the type; 0 for a type outside 0-13.
int PartTextureCount(int type);
inline bool IsKnownPartType(int type) { return type >= 0 && type < kPartTypeCount; }

// A cleared design: no parts, values zero, name "EMPTY", owner 0, slot marker -1.
void ClearDesign(PetDesign& design);

// Copies text into the name field, at most maxLength characters, always terminated.
void SetDesignName(PetDesign& design, const char* text, int maxLength = kDesignNameSize - 1);

// The name is one line of every file that holds it: a control character (a line break, or a
// carriage return the reader would strip from the line's end) becomes a space, so the name
// reads back as written.
void KeepDesignNameOnOneLine(PetDesign& design);

// Number of parts whose type is non-zero.
int CountDesignParts(const PetDesign& design);

// Raises every used part's texture to 0 and then lowers it to its type's count - 1.
void LimitTextureRanges(PetDesign& design);

// A design as received from the network, made safe to draw and store: a part type outside
// 1-13 empties the part, textures are limited to their type's range, a scale, rotation or
// shade that is not a finite number becomes 1, 0 or 1, and the name is terminated.
void SanitiseReceivedDesign(PetDesign& design);

// Keeps mouths, eyes and feet (half size 20 x scale) and bodies (64 x scale) inside the
// 480 x 420 canvas; other types are left alone.
void ApplyBoundsRule(PetDesign& design);
