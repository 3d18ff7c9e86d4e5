#pragma once
// Design slots, farm pets and the Rudoze Vizo (the shared book of designs).
//
// Client to server:
//   "getStartTemplate" int32 slot, float value A, float value B, float value C, int32 offset value
//   "getMoreTemplate"  ten design parts (200 bytes raw), int32 slot, int32 chunk 0-9
//   "getPetPromotion"  int32 slot (put the slot's design into the book)
//   "requestPetLib"    int32 first position of the page
//   "requestNewPet"    int32 book id
//   "objectToTemplate" int32 book id
//   "deleteTemplate"   int32 book id (administrators)
//   "releasePet"       int32 farm slot
//   "getTemplate"      no fields, ignored
// Server to client:
//   "getPetDef"        int32 slot marker, the 2060-byte design
//   "getPetLibIDs"     8 x int32, the book id of each design slot (-1 = not in the book)
//   "getFarmPet"       int32 farm slot, the pet's fields (model/farm_pet.h)
//   "clearLibScreen"   no fields
//   "getLibPetDef"     int32 position on the page, the design (price in its last field),
//                      int32 objection flag, int32 book id
//   "cantBuy"          int32 price; "cantPay", "cantObjectMore" no fields
//   "releaseFarmPet"   int32 farm slot

#include <array>
#include <cstdint>

#include "model/design_messages.h"
#include "model/farm_pet.h"
#include "protocol/protocol_message.h"

using ClearLibScreenMessage = EmptyMessage<kMsgClearLibScreen>;
using CantPayMessage = EmptyMessage<kMsgCantPay>;
using CantObjectMoreMessage = EmptyMessage<kMsgCantObjectMore>;
using GetTemplateMessage = EmptyMessage<kMsgGetTemplate>;

struct GetStartTemplateMessage {
    static constexpr MessageId kId = kMsgGetStartTemplate;
    DesignHeaderFields header;
    // The header of a design about to be saved into the slot.
    static GetStartTemplateMessage Of(int32_t slot, const PetDesign& design);
    int32_t Size() const { return 20; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetMoreTemplateMessage {
    static constexpr MessageId kId = kMsgGetMoreTemplate;
    DesignChunk chunk;
    // Chunk number chunkNumber (parts 10 x chunk to 10 x chunk + 9) of a design.
    static GetMoreTemplateMessage Of(const PetDesign& design, int32_t slot, int32_t chunkNumber);
    int32_t Size() const { return static_cast<int32_t>(sizeof chunk.parts_) + 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetPetPromotionMessage {
    static constexpr MessageId kId = kMsgGetPetPromotion;
    int32_t slot = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct RequestPetLibMessage {
    static constexpr MessageId kId = kMsgRequestPetLib;
    static constexpr int32_t kPageSize = 25;
    int32_t first = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct RequestNewPetMessage {
    static constexpr MessageId kId = kMsgRequestNewPet;
    int32_t bookId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ObjectToTemplateMessage {
    static constexpr MessageId kId = kMsgObjectToTemplate;
    int32_t bookId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct DeleteTemplateMessage {
    static constexpr MessageId kId = kMsgDeleteTemplate;
    int32_t bookId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ReleasePetMessage {
    static constexpr MessageId kId = kMsgReleasePet;
    int32_t slot = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetPetDefMessage {
    static constexpr MessageId kId = kMsgGetPetDef;
    int32_t slot = 0;  // the design's slot marker
    PetDesign design;
    int32_t Size() const { return 4 + static_cast<int32_t>(sizeof design); }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetPetLibIDsMessage {
    static constexpr MessageId kId = kMsgGetPetLibIDs;
    static constexpr int kSlotCount = 8;
    std::array<int32_t, kSlotCount> bookIds{};
    int32_t Size() const { return 4 * kSlotCount; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetFarmPetMessage {
    static constexpr MessageId kId = kMsgGetFarmPet;
    int32_t slot = 0;
    FarmPet pet;  // only the carried fields are read
    int32_t Size() const { return 4 + static_cast<int32_t>(sizeof(PetDesign)) + 40; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetLibPetDefMessage {
    static constexpr MessageId kId = kMsgGetLibPetDef;
    int32_t position = 0;  // 0-24 on the page
    PetDesign design;      // price_ holds the price for the receiver
    int32_t objectionFlag = 0;
    int32_t bookId = 0;
    int32_t Size() const { return 12 + static_cast<int32_t>(sizeof design); }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct CantBuyMessage {
    static constexpr MessageId kId = kMsgCantBuy;
    int32_t price = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ReleaseFarmPetMessage {
    static constexpr MessageId kId = kMsgReleaseFarmPet;
    int32_t slot = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
