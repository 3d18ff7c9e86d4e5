/*
 * Reads and writes a design as lines of text: owner, a header of slot marker, values and offset,
 * the name line, one line per part, and a closing 0. Fields added in later file versions are read
 * only when the file's version reaches them, and older files get defaults. Each line is parsed
 * into locals and copied into the design only once it reads fully.
 */
#include "model/design_text.h"

#include <cstring>

#include "model/text_fields.h"
#include "base/debug_output.h"
#include "base/text_helpers.h"

namespace {
constexpr int kMaxNameFromFile = 30;

// Saturates to the int16 range, so 40000 becomes 32767 instead of wrapping.
int16_t ToCoordinate(int32_t value) {
    if (value < -32768) return -32768;
    if (value > 32767) return 32767;
    return static_cast<int16_t>(value);
}

// Reads the fields after the type on a part line; false when a field is missing.
bool ReadPartFields(FieldReader& fields, PetDesignPart& part, float version) {
    int32_t texture = 0, x = 0, y = 0, flags = 0;
    float scale = 0.0f, rotation = 0.0f, shade = 1.0f;
    if (!fields.Int(texture) || !fields.Int(x) || !fields.Int(y) || !fields.Float(scale)) return false;
    // Part lines before 0.18 have no rotation or shade, so those stay 0 and 1. Flags are read only
    // from 0.33 on.
    if (VersionAtLeast(version, 0.18f)) {
        if (!fields.Float(rotation) || !fields.Float(shade)) return false;
        if (VersionAtLeast(version, 0.33f) && !fields.Int(flags)) return false;
    } else if (part.type_ == kPartBody) {
        // In those older files, a body part's texture is taken as 0 whatever the line holds.
        texture = 0;
    }
    // Textures are limited to the type's range later; keep the value within the field first.
    if (texture < -128) texture = -128;
    if (texture > 127) texture = 127;
    part.texture_ = static_cast<int8_t>(texture);
    part.flags_ = static_cast<int8_t>(flags);
    part.x_ = ToCoordinate(x);
    part.y_ = ToCoordinate(y);
    part.scale_ = scale;
    part.rotation_ = rotation;
    part.shade_ = shade;
    return true;
}

bool ReadHeader(FILE* file, PetDesign& design, float version) {
    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    FieldReader fields(line);
    int32_t marker = 0, offset = 0, dropped = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // The chain stops at the first field that fails. Failed() below decides the outcome, so an
    // incomplete header assigns nothing.
    fields.Int(marker) && fields.Float(a) && fields.Float(b) && fields.Float(c);
    // Files before 0.2 carry one extra number between value C and the offset; it is read and
    // discarded to reach the offset.
    if (!VersionAtLeast(version, 0.2f)) fields.Int(dropped);
    fields.Int(offset);
    if (fields.Failed()) return false;
    design.slotMarker_ = marker;
    design.valueA_ = a;
    design.valueB_ = b;
    design.valueC_ = c;
    design.offsetValue_ = offset;
    return true;
}

bool ReadParts(FILE* file, PetDesign& design, float version) {
    char line[kTextLineSize];
    int count = 0;
    while (true) {
        if (!ReadDataLine(file, line, sizeof line)) return false;
        FieldReader fields(line);
        int32_t type = 0;
        if (!fields.Int(type)) return false;
        // A line whose type is 0 ends the block; reaching the end of the file first returns false.
        if (type == 0) return true;
        PetDesignPart part;
        part.type_ = static_cast<int8_t>(type);
        if (!ReadPartFields(fields, part, version)) return false;
        // The type is checked only after the fields are read. A dropped part therefore still
        // consumes its whole line, and reading goes on with the next line.
        if (type < 1 || type >= kPartTypeCount) {
            DebugPrintLine("Design Error: part of unknown type %d dropped", type);
        } else if (count >= kDesignPartCount) {
            DebugPrintLine("Design Error: more than %d parts, part dropped", kDesignPartCount);
        } else {
            design.parts_[count++] = part;
        }
    }
}
}  // namespace

bool WriteDesignText(FILE* file, const PetDesign& design) {
    PetDesign named;
    CopyBounded(design.name_, kDesignNameSize, named.name_, kDesignNameSize);
    KeepDesignNameOnOneLine(named);
    const char* name = named.name_;
    bool ok = WriteFormatted(file, "%d\n", design.owner_);
    // Each write comes before "&& ok", so it still runs after an earlier write failed, while the
    // result still reports any failure.
    ok = WriteFormatted(file, "%d %f %f %f %d\n", design.slotMarker_, design.valueA_, design.valueB_, design.valueC_,
                        design.offsetValue_) && ok;
    ok = WriteFormatted(file, "%s\n", name) && ok;
    for (const PetDesignPart& part : design.parts_) {
        // Unused parts (type 0) are skipped, because a 0 line ends the block when it is read back.
        if (part.type_ == 0) continue;
        ok = WriteFormatted(file, "%d %d %d %d %f %f %f %d\n", part.type_, part.texture_, part.x_, part.y_,
                            part.scale_, part.rotation_, part.shade_, part.flags_) && ok;
    }
    return WriteFormatted(file, "0\n") && ok;
}

bool ReadDesignText(FILE* file, PetDesign& design, float version, bool hasOwnerLine) {
    // The owner is saved before ClearDesign so that, when there is no owner line, it survives the
    // clearing.
    const int32_t keptOwner = design.owner_;
    ClearDesign(design);
    design.owner_ = hasOwnerLine ? 0 : keptOwner;
    if (!file) return false;

    char line[kTextLineSize];
    if (hasOwnerLine) {
        if (!ReadDataLine(file, line, sizeof line)) return false;
        FieldReader fields(line);
        int32_t owner = 0;
        if (!fields.Int(owner)) return false;
        design.owner_ = owner;
    }
    if (!ReadHeader(file, design, version)) return false;

    // The name is the whole next line, even an empty one; only its first 30 characters count.
    if (!ReadRawLine(file, line, sizeof line)) return false;
    std::memset(design.name_, 0, sizeof design.name_);
    CopyBounded(line, kMaxNameFromFile + 1, design.name_, kDesignNameSize);
    KeepDesignNameOnOneLine(design);

    const bool partsComplete = ReadParts(file, design, version);
    // Texture limits apply even when the parts ended early; only the return value says whether the
    // block was complete.
    LimitTextureRanges(design);
    return partsComplete;
}
