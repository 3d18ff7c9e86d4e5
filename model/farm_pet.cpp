/*
 * Resets pets to an empty or new state and carries a pet's design, colour, pattern and values in
 * messages. The write order here is the order the reads expect.
 */
#include "model/farm_pet.h"

#include "model/design_messages.h"

void ClearFarmPet(FarmPet& pet) {
    pet = FarmPet{};
    ClearDesign(pet.design_);
    pet.age_ = kEmptyPetAge;
}

void StartNewPet(FarmPet& pet, const PetDesign& design, const StoredTime& now) {
    // Assigning a default FarmPet first clears every field not set below, including the stored
    // numbers and floats.
    pet = FarmPet{};
    pet.design_ = design;
    pet.age_ = 0.0f;
    pet.lifespan_ = kNewPetLifespan;
    pet.red_ = pet.green_ = pet.blue_ = 128;
    pet.pattern_ = 0;
    for (StoredTime& time : pet.storedTimes_) time = now;
}

void WriteFarmPetFields(NetMessage& message, const FarmPet& pet) {
    WriteDesignRaw(message, pet.design_);
    message.WriteInt(pet.red_).WriteInt(pet.green_).WriteInt(pet.blue_).WriteInt(pet.pattern_);
    for (float value : {pet.quality1_, pet.quality2_, pet.quality3_, pet.fourthValue_, pet.age_, pet.lifespan_}) {
        message.WriteInt(NetMessage::FloatBits(value));
    }
}

bool ReadFarmPetFields(NetMessage& message, FarmPet& pet) {
    // Starts from a copy of pet, so fields the message does not carry (stored floats, numbers and
    // times) keep their current values.
    FarmPet received = pet;
    const int32_t before = message.Cursor();
    if (!ReadDesignRaw(message, received.design_)) return false;
    message.ReadInt(received.red_).ReadInt(received.green_).ReadInt(received.blue_).ReadInt(received.pattern_);
    int32_t bits[6] = {};
    for (int32_t& value : bits) message.ReadInt(value);
    // The design plus ten 4-byte values must all be present: four colour and pattern ints and six
    // float bit patterns.
    if (message.Cursor() != before + static_cast<int32_t>(sizeof(PetDesign)) + 40) return false;
    received.quality1_ = NetMessage::BitsToFloat(bits[0]);
    received.quality2_ = NetMessage::BitsToFloat(bits[1]);
    received.quality3_ = NetMessage::BitsToFloat(bits[2]);
    received.fourthValue_ = NetMessage::BitsToFloat(bits[3]);
    received.age_ = NetMessage::BitsToFloat(bits[4]);
    received.lifespan_ = NetMessage::BitsToFloat(bits[5]);
    pet = received;
    return true;
}

void WriteFarmPetMessage(NetMessage& message, int32_t slot, const FarmPet& pet) {
    message.WriteInt(slot);
    WriteFarmPetFields(message, pet);
}

bool ReadFarmPetMessage(NetMessage& message, int32_t& slot, FarmPet& pet) {
    int32_t slotRead = 0;
    const int32_t before = message.Cursor();
    message.ReadInt(slotRead);
    // slot is written only after both the slot and the pet fields have read fully.
    if (message.Cursor() != before + 4 || !ReadFarmPetFields(message, pet)) return false;
    slot = slotRead;
    return true;
}
