/*
 * Encodes and decodes the farm-to-world move, world position, forced removal and the player
 * arrive, state and leave notices. Each Read resets the struct, takes fields in the order its
 * Write emits them and reports failure from the message's Failed state, so a field past a short
 * payload keeps its reset value.
 */
#include "protocol/presence_messages.h"

#include "model/design_messages.h"

using protocol_detail::ReadFloat;
using protocol_detail::StringSize;
using protocol_detail::WriteFloat;

// The pet slot travels only when direction is non-zero, matching Size: direction 1 with slot 3
// writes 8 bytes, direction 0 writes 4.
void FarmWorldMoveMessage::Write(NetMessage& message) const {
    message.WriteInt(direction);
    if (ToWorld()) message.WriteInt(petSlot);
}

bool FarmWorldMoveMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(direction);
    // The Failed check stops the slot read when direction itself could not be read.
    if (!message.Failed() && ToWorld()) message.ReadInt(petSlot);
    return !message.Failed();
}

void WorldPosMessage::Write(NetMessage& message) const {
    WriteFloat(message, x);
    WriteFloat(message, y);
}

bool WorldPosMessage::Read(NetMessage& message) {
    *this = {};
    ReadFloat(message, x);
    ReadFloat(message, y);
    return !message.Failed();
}

void ForceFromWorldMessage::Write(NetMessage& message) const { message.WriteInt(targetId); }

bool ForceFromWorldMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(targetId);
    return !message.Failed();
}

// Connection id 4, the design counted as sizeof(PetDesign), red, green, blue and pattern 16, level
// 4, six floats 24, then the name's 4-byte length plus its bytes: name "Ann" gives 55 +
// sizeof(PetDesign).
int32_t PlayerArrivesMessage::Size() const {
    return 4 + static_cast<int32_t>(sizeof(PetDesign)) + 16 + 4 + 24 + StringSize(name);
}

void PlayerArrivesMessage::Write(NetMessage& message) const {
    message.WriteInt(connectionId);
    WriteDesignRaw(message, pet.design_);
    message.WriteInt(pet.red_).WriteInt(pet.green_).WriteInt(pet.blue_).WriteInt(pet.pattern_).WriteInt(level);
    // Read walks the same six fields in the same order; reordering one list without the other
    // shifts every float.
    for (float value : {pet.quality1_, pet.quality2_, pet.quality3_, pet.fourthValue_, pet.age_, pet.lifespan_}) {
        WriteFloat(message, value);
    }
    message.WriteString(name);
}

bool PlayerArrivesMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(connectionId);
    // A design that fails to read ends the read at once, leaving colours, level, floats and name
    // at their defaults.
    if (message.Failed() || !ReadDesignRaw(message, pet.design_)) return false;
    message.ReadInt(pet.red_).ReadInt(pet.green_).ReadInt(pet.blue_).ReadInt(pet.pattern_).ReadInt(level);
    for (float* value :
         {&pet.quality1_, &pet.quality2_, &pet.quality3_, &pet.fourthValue_, &pet.age_, &pet.lifespan_}) {
        ReadFloat(message, *value);
    }
    message.ReadString(name, kTextBound);
    return !message.Failed();
}

void PlayerStateMessage::Write(NetMessage& message) const {
    message.WriteInt(connectionId);
    WriteFloat(message, x);
    WriteFloat(message, y);
}

bool PlayerStateMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(connectionId);
    ReadFloat(message, x);
    ReadFloat(message, y);
    return !message.Failed();
}

void PlayerLeavesMessage::Write(NetMessage& message) const { message.WriteInt(connectionId); }

bool PlayerLeavesMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(connectionId);
    return !message.Failed();
}
