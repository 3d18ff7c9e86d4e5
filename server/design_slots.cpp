// Design slots: saving a drawn design into one of the eight slots (the header, then ten
// chunks of parts) and publishing a slot's design in the Rudoze Vizo.

#include "model/design_messages.h"
#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/flx_server.h"
#include "server/rudoze_vizo_store.h"

namespace {
constexpr int32_t kPublishingPrice = 10;

int32_t LimitSlot(int32_t slot) { return slot < 0 ? 0 : (slot >= kDesignSlotCount ? kDesignSlotCount - 1 : slot); }

// Keeps only what the server's files can hold, so a design reads back as it was saved:
// unknown part types are emptied and textures limited to their type's range.
void NormaliseParts(PetDesign& design) {
    for (PetDesignPart& part : design.parts_) {
        if (!IsKnownPartType(part.type_)) part = PetDesignPart{};
    }
    LimitTextureRanges(design);
    ApplyBoundsRule(design);
}
}  // namespace

void FLXServer::SendDesign(ServerPlayer& player, int32_t slot) {
    NetMessage definition(2100);
    definition.WriteInt(static_cast<int32_t>(kMsgGetPetDef)).WriteInt(player.designs_[slot].slotMarker_);
    WriteDesignRaw(definition, player.designs_[slot]);
    SendTo(player.connectionId_, definition);
}

void FLXServer::SendBookIds(ServerPlayer& player) {
    NetMessage ids(40);
    ids.WriteInt(static_cast<int32_t>(kMsgGetPetLibIDs));
    for (int32_t id : player.bookIds_) ids.WriteInt(id);
    SendTo(player.connectionId_, ids);
}

void FLXServer::OnGetStartTemplate(int32_t sender, NetMessage& message) {
    ServerPlayer* player = farm_.Find(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    if (!player->IsLoggedIn()) return;
    DesignHeaderFields header;
    if (!ReadDesignHeader(message, header)) {
        DebugPrintLine("Client Error: short getStartTemplate from %d", sender);
        return;
    }
    const int32_t slot = LimitSlot(header.slot_);
    header.slot_ = slot;
    ApplyDesignHeader(player->designs_[slot], header, static_cast<int32_t>(player->userId_), player->ShownName());
    // A published design that is drawn over leaves the book, unless an administrator keeps it.
    if (player->bookIds_[slot] != -1 && player->level_ != 1) {
        RudozeVizoStore* book = Book();
        if (book && book->Remove(player->bookIds_[slot])) services_.vizo->MarkForSaving();
    }
    player->bookIds_[slot] = -1;
    SendBookIds(*player);
}

void FLXServer::OnGetMoreTemplate(int32_t sender, NetMessage& message) {
    ServerPlayer* player = farm_.Find(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    if (!player->IsLoggedIn()) return;
    DesignChunk chunk;
    if (!ReadDesignChunk(message, chunk)) {
        DebugPrintLine("Client Error: short getMoreTemplate from %d", sender);
        return;
    }
    const int32_t slot = LimitSlot(chunk.slot_);
    chunk.chunk_ = chunk.chunk_ < 0 ? 0 : (chunk.chunk_ >= kDesignChunkCount ? kDesignChunkCount - 1 : chunk.chunk_);
    PetDesign& design = player->designs_[slot];
    ApplyDesignChunk(design, chunk);
    NormaliseParts(design);
    if (chunk.chunk_ != kDesignChunkCount - 1) return;
    SendDesign(*player, slot);
    SendBookIds(*player);
    SaveUser(*player);
}

void FLXServer::OnGetPetPromotion(int32_t sender, NetMessage& message) {
    ServerPlayer* player = farm_.Find(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    int32_t slot = 0;
    message.ReadInt(slot);
    if (message.Failed()) {
        DebugPrintLine("Client Error: short getPetPromotion from %d", sender);
        return;
    }
    RudozeVizoStore* book = Book();
    if (!player->IsLoggedIn() || !book) return;
    slot = LimitSlot(slot);
    if (player->bookIds_[slot] != -1 && book->Find(player->bookIds_[slot])) return;
    if (player->money_ < kPublishingPrice) {
        NetMessage refusal(8);
        refusal.WriteInt(static_cast<int32_t>(kMsgCantPay));
        SendTo(sender, refusal);
        return;
    }
    const int32_t id = book->Add(player->designs_[slot], CurrentStoredTime());
    if (id <= 0) return;
    player->money_ -= kPublishingPrice;
    SendMoney(*player);
    totals_.Add("money spent on adding design to book", kPublishingPrice);
    player->bookIds_[slot] = id;
    SendBookIds(*player);
    SaveUser(*player);
    services_.vizo->MarkForSaving();
}
