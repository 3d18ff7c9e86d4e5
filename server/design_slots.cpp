// Design slots: saving a drawn design into one of the eight slots (the header, then ten
// chunks of parts) and publishing a slot's design in the Rudoze Vizo.

#include <algorithm>
#include <iterator>

#include "base/debug_output.h"
#include "model/design_messages.h"
#include "server/designs.h"
#include "server/rudoze_vizo_store.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

namespace {
// Money taken from the player for each design published to the book.
constexpr int32_t kPublishingPrice = 10;

// Clamps a client's slot index into 0..kDesignSlotCount-1: -3 becomes 0, and a too-large index
// becomes the last slot.
int32_t LimitSlot(int32_t slot) { return slot < 0 ? 0 : (slot >= kDesignSlotCount ? kDesignSlotCount - 1 : slot); }

// Keeps only what the server's files can hold, so a design reads back as it was saved:
// unknown part types are emptied and textures limited to their type's range.
void NormaliseParts(PetDesign& design) {
    for (PetDesignPart& part : design.parts_) {
        // An unknown type becomes a default-constructed part rather than being removed, so the
        // number of parts stays the same.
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
    // Wraps each member handler so ServerHandlers gets a callback for the message type deduced
    // from the member's parameter. The IfUnknown setting defaults to Disconnect.
    const auto add = [&](auto handler, SenderIn where, IfUnknown unknown = IfUnknown::Disconnect) {
        using Message = typename MemberArgument<decltype(handler)>::Type;
        handlers.On<Message>(where, [this, handler](ServerPlayer& player, const Message& message) {
            (this->*handler)(player, message);
        }, unknown);
    };
    add(&DesignsArea::OnGetStartTemplate, SenderIn::Farm);
    add(&DesignsArea::OnGetMoreTemplate, SenderIn::Farm);
    add(&DesignsArea::OnGetPetPromotion, SenderIn::Farm);
    add(&DesignsArea::OnRequestPetLib, SenderIn::Farm);
    add(&DesignsArea::OnRequestNewPet, SenderIn::Farm);
    add(&DesignsArea::OnObjectToTemplate, SenderIn::Anywhere);
    add(&DesignsArea::OnDeleteTemplate, SenderIn::Anywhere);
    // Releasing a pet is the one handler here registered with IfUnknown::Ignore.
    add(&DesignsArea::OnReleasePet, SenderIn::Farm, IfUnknown::Ignore);
    // "getTemplate" is registered and does nothing.
    handlers.On<GetTemplateMessage>([](int32_t, const GetTemplateMessage&) {});
}

void DesignsArea::SendDesign(ServerPlayer& player, int32_t slot) {
    ctx_.Send(player.connectionId_, GetPetDefMessage{player.designs_[slot].slotMarker_, player.designs_[slot]});
}

void DesignsArea::SendBookIds(ServerPlayer& player) {
    ctx_.Send(player.connectionId_, BookIdsMessage(player));
}

GetPetLibIDsMessage BookIdsMessage(const ServerPlayer& player) {
    GetPetLibIDsMessage ids;
    std::copy(std::begin(player.bookIds_), std::end(player.bookIds_), ids.bookIds.begin());
    return ids;
}

void DesignsArea::OnGetStartTemplate(ServerPlayer& player, const GetStartTemplateMessage& start) {
    if (!player.IsLoggedIn()) return;
    DesignHeaderFields header = start.header;
    const int32_t slot = LimitSlot(header.slot_);
    header.slot_ = slot;
    // The player's own user id and shown name go in along with the client's header.
    ApplyDesignHeader(player.designs_[slot], header, static_cast<int32_t>(player.userId_), player.ShownName());
    // A published design that is drawn over leaves the book, unless an administrator keeps it.
    if (player.bookIds_[slot] != -1 && player.level_ != 1) {
        RudozeVizoStore* book = Book();
        if (book && book->Remove(player.bookIds_[slot])) vizo_.MarkForSaving();
    }
    // The slot loses its book link in every case, even when an administrator's entry stays
    // published.
    player.bookIds_[slot] = -1;
    SendBookIds(player);
}

void DesignsArea::OnGetMoreTemplate(ServerPlayer& player, const GetMoreTemplateMessage& more) {
    if (!player.IsLoggedIn()) return;
    DesignChunk chunk = more.chunk;
    const int32_t slot = LimitSlot(chunk.slot_);
    // The chunk index is clamped like the slot, to 0..kDesignChunkCount-1.
    chunk.chunk_ = chunk.chunk_ < 0 ? 0 : (chunk.chunk_ >= kDesignChunkCount ? kDesignChunkCount - 1 : chunk.chunk_);
    PetDesign& design = player.designs_[slot];
    ApplyDesignChunk(design, chunk);
    // Normalising after every chunk keeps the stored design within range even if the upload stops
    // partway.
    NormaliseParts(design);
    // Only the final chunk completes the upload: the design and book ids are echoed back and the
    // user is saved. Earlier chunks change the design in memory only.
    if (chunk.chunk_ != kDesignChunkCount - 1) return;
    SendDesign(player, slot);
    SendBookIds(player);
    ctx_.SaveUser(player);
}

void DesignsArea::OnGetPetPromotion(ServerPlayer& player, const GetPetPromotionMessage& promotion) {
    const int32_t sender = player.connectionId_;
    int32_t slot = promotion.slot;
    RudozeVizoStore* book = Book();
    if (!player.IsLoggedIn() || !book) return;
    slot = LimitSlot(slot);
    // A slot linked to an entry still in the book isn't published twice. A stale id, whose entry
    // is gone, lets the slot publish again.
    if (player.bookIds_[slot] != -1 && book->Find(player.bookIds_[slot])) return;
    if (player.money_ < kPublishingPrice) {
        ctx_.Send(sender, CantPayMessage{});
        return;
    }
    const int32_t id = book->Add(player.designs_[slot], CurrentStoredTime());
    // Money is taken only after the book accepts the design, so a failed add (id 0 or below) costs
    // nothing.
    if (id <= 0) return;
    player.money_ -= kPublishingPrice;
    ctx_.SendMoney(player);
    ctx_.Totals().Add("money spent on adding design to book", kPublishingPrice);
    player.bookIds_[slot] = id;
    SendBookIds(player);
    ctx_.SaveUser(player);
    vizo_.MarkForSaving();
}
