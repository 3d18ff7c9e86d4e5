/*
 * Encodes and decodes the design-slot, farm-pet and design-book messages. Designs go to the server
 * as a header message built by GetStartTemplateMessage::Of and chunk messages built by
 * GetMoreTemplateMessage::Of; whole designs come back raw inside getPetDef, getFarmPet and
 * getLibPetDef. The layouts of design headers, chunks, raw designs and farm pets are handled by
 * helpers from the model headers, so this file fixes only the order of the fields around them.
 */
#include "protocol/vizo_messages.h"

#include <algorithm>
#include <cstring>

using protocol_detail::ReadOneInt;
using protocol_detail::WriteFloat;

// Copies only the slot and the four header values; the design's parts travel separately in
// getMoreTemplate.
GetStartTemplateMessage GetStartTemplateMessage::Of(int32_t slot, const PetDesign& design) {
    GetStartTemplateMessage message;
    message.header.slot_ = slot;
    message.header.valueA_ = design.valueA_;
    message.header.valueB_ = design.valueB_;
    message.header.valueC_ = design.valueC_;
    message.header.offsetValue_ = design.offsetValue_;
    return message;
}

// Slot, three floats and the offset value, 4 bytes each, give the 20 bytes Size reports.
void GetStartTemplateMessage::Write(NetMessage& message) const {
    message.WriteInt(header.slot_);
    WriteFloat(message, header.valueA_);
    WriteFloat(message, header.valueB_);
    WriteFloat(message, header.valueC_);
    message.WriteInt(header.offsetValue_);
}

bool GetStartTemplateMessage::Read(NetMessage& message) {
    *this = {};
    return ReadDesignHeader(message, header);
}

GetMoreTemplateMessage GetMoreTemplateMessage::Of(const PetDesign& design, int32_t slot, int32_t chunkNumber) {
    GetMoreTemplateMessage message;
    // The clamp keeps the copy inside design.parts_: chunk 3 starts at part 3 x kPartsPerChunk,
    // and chunk 12 copies the last chunk, while chunk_ below keeps the number as given.
    const int32_t first = std::clamp(chunkNumber, 0, kDesignChunkCount - 1) * kPartsPerChunk;
    std::memcpy(message.chunk.parts_, &design.parts_[first], sizeof message.chunk.parts_);
    message.chunk.slot_ = slot;
    message.chunk.chunk_ = chunkNumber;
    return message;
}

void GetMoreTemplateMessage::Write(NetMessage& message) const {
    // Unlike the header message, the raw parts come first and the slot and chunk number follow
    // them.
    message.WriteBytes(chunk.parts_, static_cast<int32_t>(sizeof chunk.parts_))
        .WriteInt(chunk.slot_)
        .WriteInt(chunk.chunk_);
}

bool GetMoreTemplateMessage::Read(NetMessage& message) {
    *this = {};
    return ReadDesignChunk(message, chunk);
}

void GetPetPromotionMessage::Write(NetMessage& message) const { message.WriteInt(slot); }
bool GetPetPromotionMessage::Read(NetMessage& message) { return ReadOneInt(message, slot); }

void RequestPetLibMessage::Write(NetMessage& message) const { message.WriteInt(first); }
bool RequestPetLibMessage::Read(NetMessage& message) { return ReadOneInt(message, first); }

void RequestNewPetMessage::Write(NetMessage& message) const { message.WriteInt(bookId); }
bool RequestNewPetMessage::Read(NetMessage& message) { return ReadOneInt(message, bookId); }

void ObjectToTemplateMessage::Write(NetMessage& message) const { message.WriteInt(bookId); }
bool ObjectToTemplateMessage::Read(NetMessage& message) { return ReadOneInt(message, bookId); }

void DeleteTemplateMessage::Write(NetMessage& message) const { message.WriteInt(bookId); }
bool DeleteTemplateMessage::Read(NetMessage& message) { return ReadOneInt(message, bookId); }

void ReleasePetMessage::Write(NetMessage& message) const { message.WriteInt(slot); }
bool ReleasePetMessage::Read(NetMessage& message) { return ReadOneInt(message, slot); }

void GetPetDefMessage::Write(NetMessage& message) const {
    message.WriteInt(slot);
    WriteDesignRaw(message, design);
}

bool GetPetDefMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(slot);
    // A failed slot read skips the design read through the short circuit and returns false.
    return !message.Failed() && ReadDesignRaw(message, design);
}

void GetPetLibIDsMessage::Write(NetMessage& message) const {
    for (int32_t id : bookIds) message.WriteInt(id);
}

bool GetPetLibIDsMessage::Read(NetMessage& message) {
    *this = {};
    // All eight ids are read before the single Failed check.
    for (int32_t& id : bookIds) message.ReadInt(id);
    return !message.Failed();
}

void GetFarmPetMessage::Write(NetMessage& message) const { WriteFarmPetMessage(message, slot, pet); }

bool GetFarmPetMessage::Read(NetMessage& message) {
    *this = {};
    return ReadFarmPetMessage(message, slot, pet);
}

void GetLibPetDefMessage::Write(NetMessage& message) const {
    message.WriteInt(position);
    WriteDesignRaw(message, design);
    message.WriteInt(objectionFlag).WriteInt(bookId);
}

bool GetLibPetDefMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(position);
    // A design that fails to read returns at once, so objectionFlag and bookId stay 0.
    if (message.Failed() || !ReadDesignRaw(message, design)) return false;
    message.ReadInt(objectionFlag).ReadInt(bookId);
    return !message.Failed();
}

void CantBuyMessage::Write(NetMessage& message) const { message.WriteInt(price); }
bool CantBuyMessage::Read(NetMessage& message) { return ReadOneInt(message, price); }

void ReleaseFarmPetMessage::Write(NetMessage& message) const { message.WriteInt(slot); }
bool ReleaseFarmPetMessage::Read(NetMessage& message) { return ReadOneInt(message, slot); }
