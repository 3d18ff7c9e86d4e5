/*
 * Converts pet designs to and from network messages in two forms: the whole design as raw bytes,
 * or a header message followed by chunk messages of parts. Each Read function reads into a local
 * copy and checks how far the message cursor moved to confirm that every field arrived. Only then
 * does it write its output, so a short message leaves the caller's values as they were. The Apply
 * functions copy received values or parts into a design and limit each one to its range.
 */
#include "model/design_messages.h"

#include <cmath>
#include <cstring>

namespace {
// Clamps value into low to high. NaN fails every comparison, so it is caught first and mapped to
// low: with 0 to 10, NaN gives 0 and 12.5 gives 10.
float LimitValue(float value, float low, float high) {
    if (std::isnan(value)) return low;
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

int32_t LimitInt(int32_t value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}
}  // namespace

void WriteDesignRaw(NetMessage& message, const PetDesign& design) {
    message.WriteBytes(&design, static_cast<int32_t>(sizeof design));
}

bool ReadDesignRaw(NetMessage& message, PetDesign& design) {
    PetDesign received;
    const int32_t before = message.Cursor();
    message.ReadBytes(&received, static_cast<int32_t>(sizeof received));
    // A cursor that did not move is taken to mean the bytes were not there, and design is left as
    // it was.
    if (message.Cursor() == before) return false;
    // Forces a terminator into the last name byte, so a received name without one cannot run past
    // its field.
    received.name_[kDesignNameSize - 1] = '\0';
    design = received;
    return true;
}

void WriteDesignHeader(NetMessage& message, int32_t slot, const PetDesign& design) {
    message.WriteInt(slot)
        .WriteInt(NetMessage::FloatBits(design.valueA_))
        .WriteInt(NetMessage::FloatBits(design.valueB_))
        .WriteInt(NetMessage::FloatBits(design.valueC_))
        .WriteInt(design.offsetValue_);
}

bool ReadDesignHeader(NetMessage& message, DesignHeaderFields& header) {
    int32_t fields[5] = {};
    const int32_t before = message.Cursor();
    for (int32_t& field : fields) message.ReadInt(field);
    // Five int32 fields of 4 bytes each make 20 bytes; any shortfall rejects the whole header.
    if (message.Cursor() != before + 20) return false;
    header.slot_ = fields[0];
    header.valueA_ = NetMessage::BitsToFloat(fields[1]);
    header.valueB_ = NetMessage::BitsToFloat(fields[2]);
    header.valueC_ = NetMessage::BitsToFloat(fields[3]);
    header.offsetValue_ = fields[4];
    return true;
}

void ApplyDesignHeader(PetDesign& design, const DesignHeaderFields& header, int32_t owner, const char* displayName) {
    design.owner_ = owner;
    SetDesignName(design, displayName, 24);
    design.slotMarker_ = LimitInt(header.slot_, 0, 7);
    // Values outside the range are limited; a value that is not a number becomes 0.
    design.valueA_ = LimitValue(header.valueA_, 0.0f, 10.0f);
    design.valueB_ = LimitValue(header.valueB_, 0.0f, 10.0f);
    design.valueC_ = LimitValue(header.valueC_, 0.0f, 10.0f);
    design.offsetValue_ = LimitInt(header.offsetValue_, -1000, 1000);
}

void WriteDesignChunk(NetMessage& message, const PetDesign& design, int32_t slot, int32_t chunk) {
    // The chunk number picks the first part: chunk 3 starts at part 30. A number outside 0-9 is
    // limited only for choosing the parts; the int written after them is the number as given.
    const int32_t first = LimitInt(chunk, 0, kDesignChunkCount - 1) * kPartsPerChunk;
    message.WriteBytes(&design.parts_[first], static_cast<int32_t>(sizeof(PetDesignPart) * kPartsPerChunk))
        .WriteInt(slot)
        .WriteInt(chunk);
}

bool ReadDesignChunk(NetMessage& message, DesignChunk& chunk) {
    DesignChunk received;
    const int32_t before = message.Cursor();
    message.ReadBytes(received.parts_, static_cast<int32_t>(sizeof received.parts_))
        .ReadInt(received.slot_)
        .ReadInt(received.chunk_);
    // Expects the raw parts plus two 4-byte ints for the slot and the chunk number.
    if (message.Cursor() != before + static_cast<int32_t>(sizeof received.parts_) + 8) return false;
    chunk = received;
    return true;
}

void ApplyDesignChunk(PetDesign& design, const DesignChunk& chunk) {
    const int32_t first = LimitInt(chunk.chunk_, 0, kDesignChunkCount - 1) * kPartsPerChunk;
    std::memcpy(&design.parts_[first], chunk.parts_, sizeof chunk.parts_);
}
