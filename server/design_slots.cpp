// Design slots: saving a drawn design into one of the eight slots (the header, then ten
// chunks of parts) and publishing a slot's design in the Rudoze Vizo.

#include "model/design_messages.h"
#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/designs.h"
#include "server/rudoze_vizo_store.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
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

DesignsArea::DesignsArea(ServerContext& context, InventoryControl& inventory, RudozeVizo& vizo)
    : ctx_(context), inventory_(inventory), vizo_(vizo) {}

RudozeVizoStore* DesignsArea::Book() const { return vizo_.Book(); }

void DesignsArea::Register(ServerHandlers& handlers) {
    const auto add = [&](const char* name, SenderIn where, void (DesignsArea::*handler)(ServerPlayer&, NetMessage&),
                         IfUnknown unknown = IfUnknown::Disconnect) {
        handlers.Add(name, where, [this, handler](ServerPlayer& player, NetMessage& message) {
            (this->*handler)(player, message);
        }, unknown);
    };
    add("getStartTemplate", SenderIn::Farm, &DesignsArea::OnGetStartTemplate);
    add("getMoreTemplate", SenderIn::Farm, &DesignsArea::OnGetMoreTemplate);
    add("getPetPromotion", SenderIn::Farm, &DesignsArea::OnGetPetPromotion);
    add("requestPetLib", SenderIn::Farm, &DesignsArea::OnRequestPetLib);
    add("requestNewPet", SenderIn::Farm, &DesignsArea::OnRequestNewPet);
    add("objectToTemplate", SenderIn::Anywhere, &DesignsArea::OnObjectToTemplate);
    add("deleteTemplate", SenderIn::Anywhere, &DesignsArea::OnDeleteTemplate);
    add("releasePet", SenderIn::Farm, &DesignsArea::OnReleasePet, IfUnknown::Ignore);
    // "getTemplate" is registered and does nothing.
    handlers.Add("getTemplate", [](int32_t, NetMessage&) {});
}

void DesignsArea::SendDesign(ServerPlayer& player, int32_t slot) {
    NetMessage definition(2100);
    definition.WriteInt(static_cast<int32_t>(kMsgGetPetDef)).WriteInt(player.designs_[slot].slotMarker_);
    WriteDesignRaw(definition, player.designs_[slot]);
    ctx_.SendTo(player.connectionId_, definition);
}

void DesignsArea::SendBookIds(ServerPlayer& player) {
    NetMessage ids(40);
    ids.WriteInt(static_cast<int32_t>(kMsgGetPetLibIDs));
    for (int32_t id : player.bookIds_) ids.WriteInt(id);
    ctx_.SendTo(player.connectionId_, ids);
}

void DesignsArea::OnGetStartTemplate(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    (void)sender;
    if (!player.IsLoggedIn()) return;
    DesignHeaderFields header;
    if (!ReadDesignHeader(message, header)) {
        DebugPrintLine("Client Error: short getStartTemplate from %d", sender);
        return;
    }
    const int32_t slot = LimitSlot(header.slot_);
    header.slot_ = slot;
    ApplyDesignHeader(player.designs_[slot], header, static_cast<int32_t>(player.userId_), player.ShownName());
    // A published design that is drawn over leaves the book, unless an administrator keeps it.
    if (player.bookIds_[slot] != -1 && player.level_ != 1) {
        RudozeVizoStore* book = Book();
        if (book && book->Remove(player.bookIds_[slot])) vizo_.MarkForSaving();
    }
    player.bookIds_[slot] = -1;
    SendBookIds(player);
}

void DesignsArea::OnGetMoreTemplate(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    (void)sender;
    if (!player.IsLoggedIn()) return;
    DesignChunk chunk;
    if (!ReadDesignChunk(message, chunk)) {
        DebugPrintLine("Client Error: short getMoreTemplate from %d", sender);
        return;
    }
    const int32_t slot = LimitSlot(chunk.slot_);
    chunk.chunk_ = chunk.chunk_ < 0 ? 0 : (chunk.chunk_ >= kDesignChunkCount ? kDesignChunkCount - 1 : chunk.chunk_);
    PetDesign& design = player.designs_[slot];
    ApplyDesignChunk(design, chunk);
    NormaliseParts(design);
    if (chunk.chunk_ != kDesignChunkCount - 1) return;
    SendDesign(player, slot);
    SendBookIds(player);
    ctx_.SaveUser(player);
}

void DesignsArea::OnGetPetPromotion(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    (void)sender;
    int32_t slot = 0;
    message.ReadInt(slot);
    if (message.Failed()) return;
    RudozeVizoStore* book = Book();
    if (!player.IsLoggedIn() || !book) return;
    slot = LimitSlot(slot);
    if (player.bookIds_[slot] != -1 && book->Find(player.bookIds_[slot])) return;
    if (player.money_ < kPublishingPrice) {
        NetMessage refusal(8);
        refusal.WriteInt(static_cast<int32_t>(kMsgCantPay));
        ctx_.SendTo(sender, refusal);
        return;
    }
    const int32_t id = book->Add(player.designs_[slot], CurrentStoredTime());
    if (id <= 0) return;
    player.money_ -= kPublishingPrice;
    ctx_.SendMoney(player);
    ctx_.Totals().Add("money spent on adding design to book", kPublishingPrice);
    player.bookIds_[slot] = id;
    SendBookIds(player);
    ctx_.SaveUser(player);
    vizo_.MarkForSaving();
}
