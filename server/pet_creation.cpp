// The Rudoze Vizo's pages, buying a design as a new pet (with the ground potions mixed into
// it), objections, administrators' deletions and releasing a farm pet.

#include <limits>

#include "model/design_messages.h"
#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/designs.h"
#include "server/rudoze_vizo_store.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
#include "server/potion_mixing.h"
#include "server/rudoze_vizo_store.h"

namespace {
constexpr int64_t kObjectionLimitMinutes = 24 * 60;
constexpr int32_t kObjectionsPerDay = 3;

}  // namespace

void DesignsArea::OnRequestPetLib(ServerPlayer& player, const RequestPetLibMessage& request) {
    const int32_t sender = player.connectionId_;
    const int32_t first = request.first;
    ctx_.Send(sender, ClearLibScreenMessage{});
    const RudozeVizoStore* book = Book();
    if (!book) return;
    const int64_t last = static_cast<int64_t>(first) + kVizoPageSize - 1;
    int64_t position = 0;
    for (const auto& [id, entry] : book->Entries()) {
        if (position > last) break;
        if (position >= first) {
            PetDesign shown = entry.design_;
            shown.price_ = VizoPrice(entry, static_cast<int32_t>(player.userId_));
            ctx_.Send(sender, GetLibPetDefMessage{static_cast<int32_t>(position - first), shown, entry.objectionFlag_, id});
        }
        ++position;
    }
}

void DesignsArea::OnRequestNewPet(ServerPlayer& player, const RequestNewPetMessage& request) {
    const int32_t sender = player.connectionId_;
    const int32_t id = request.bookId;
    RudozeVizoStore* book = Book();
    if (!player.IsLoggedIn() || !book) return;
    const VizoEntry* entry = book->Find(id);
    if (!entry) return;

    const int32_t price = VizoPrice(*entry, static_cast<int32_t>(player.userId_));
    if (player.money_ < price) {
        ctx_.Send(sender, CantBuyMessage{price});
        return;
    }
    int farmSlot = -1;
    for (int slot = 0; slot < kFarmPetSlotCount && farmSlot < 0; ++slot) {
        if (!player.pets_[slot].IsOccupied()) farmSlot = slot;
    }
    if (farmSlot < 0) return;

    player.money_ -= price;
    ctx_.SendMoney(player);
    ctx_.Totals().Add("money spent on designs", price);
    const int32_t designer = entry->design_.owner_;
    if (price > 0 && designer > 0) {
        const int32_t share = price / 2;
        ctx_.QueueEvent(designer, ServerEvent::kDesignSale, share, 0, entry->design_.name_);
        ctx_.Totals().Add("money earned by design sales", share);
    }

    FarmPet& pet = player.pets_[farmSlot];
    StartNewPet(pet, entry->design_, CurrentStoredTime());
    const PotionMix mix = MixPotions(&player.items_[kGroundFirstSlot], kGroundSlotCount);
    pet.red_ = mix.red_;
    pet.green_ = mix.green_;
    pet.blue_ = mix.blue_;
    pet.pattern_ = mix.pattern_;
    pet.quality1_ = mix.quality1_;
    pet.quality2_ = mix.quality2_;
    pet.quality3_ = mix.quality3_;
    pet.fourthValue_ = 0.0f;

    // The potions are used up; clearing the ground also writes the user file.
    player.groundPrize_ = true;
    inventory_.ClearGround(player, GroundReason::UsedForPet);

    book->RecordSale(id, CurrentStoredTime());
    // Saved soon, as after a publish: a crash must not lose the sale count.
    vizo_.MarkForSaving();

    ctx_.Send(sender, GetFarmPetMessage{farmSlot, pet});
}

void DesignsArea::OnObjectToTemplate(ServerPlayer& player, const ObjectToTemplateMessage& objection) {
    const int32_t sender = player.connectionId_;
    const int32_t id = objection.bookId;
    RudozeVizoStore* book = Book();
    if (!player.IsLoggedIn() || !book) return;
    VizoEntry* entry = book->Find(id);
    if (!entry) return;
    const bool admin = player.level_ == 1;
    if (entry->objectionFlag_ != 0) {
        if (admin) {
            entry->objectionFlag_ = 0;
            book->MarkChanged();
        }
        return;
    }
    if (!admin && player.objections_ >= kObjectionsPerDay) {
        const CalendarTime now = CurrentCalendarTime();
        if (MinutesBetween(player.objectionDay_, now) < kObjectionLimitMinutes) {
            ctx_.Send(sender, CantObjectMoreMessage{});
            return;
        }
        player.objections_ = 0;
    }
    if (player.objections_ < std::numeric_limits<int32_t>::max()) ++player.objections_;
    if (player.objections_ >= kObjectionsPerDay) player.objectionDay_ = CurrentCalendarTime();
    entry->objectionFlag_ = 1;
    book->MarkChanged();
    // Written at once: a save left to the next player update would be lost if the connection
    // closed first, and with it the count that limits objections.
    ctx_.SaveUser(player);
}

void DesignsArea::OnDeleteTemplate(ServerPlayer& player, const DeleteTemplateMessage& deletion) {
    if (!player.IsLoggedIn() || player.level_ != ToInt(AccountLevel::Administrator)) return;
    RudozeVizoStore* book = Book();
    // A deletion is saved soon, so a removed design does not come back after a crash.
    if (book && book->Remove(deletion.bookId)) vizo_.MarkForSaving();
}

void DesignsArea::OnReleasePet(ServerPlayer& player, const ReleasePetMessage& release) {
    if (!player.IsLoggedIn()) return;
    const int32_t slot = release.slot;
    if (slot < 0 || slot >= kFarmPetSlotCount || !player.pets_[slot].IsOccupied()) return;
    ClearFarmPet(player.pets_[slot]);
    ctx_.Send(player.connectionId_, ReleaseFarmPetMessage{slot});
    ctx_.SaveUser(player);
}
