// The design slots and the Rudoze Vizo page as the server tells them.

#include <algorithm>

#include "base/debug_output.h"
#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/common_book_screen.h"
#include "protocol/vizo_messages.h"

namespace {
constexpr float kBookEntryScale = 0.2f;
constexpr int32_t kBookEntryGrey = 195;

// A design for a slot outside 0..7 is logged and dropped. A valid design is sanitised on a copy
// before it replaces the slot's design, so the slot never holds the design exactly as received.
void StoreSlotDesign(ClientSession& session, const GetPetDefMessage& message) {
    if (message.slot < 0 || message.slot >= ClientSession::kDesignSlots) {
        DebugPrintLine("Client Error: getPetDef for design slot %d, ignored", message.slot);
        return;
    }
    PetDesign design = message.design;
    SanitiseReceivedDesign(design);
    session.designSlots[static_cast<size_t>(message.slot)].design = design;
}

void StoreBookEntry(ClientSession& session, const GetLibPetDefMessage& message) {
    const int32_t index = message.position;
    if (index < 0 || index >= ClientSession::kBookPageEntries) {
        DebugPrintLine("Client Error: getLibPetDef for page position %d, ignored", index);
        return;
    }
    ClientPet& entry = session.bookEntries[static_cast<size_t>(index)];
    // The entry is reset to its defaults first, so no field of the pet that held this position
    // before carries over.
    entry = ClientPet{};
    entry.design = message.design;
    SanitiseReceivedDesign(entry.design);
    // The entry is placed at the same grid point the book screen uses for hovering and labels, so
    // a click lands on what is drawn.
    entry.x = static_cast<float>(CommonBookScreen::EntryX(index));
    entry.y = static_cast<float>(CommonBookScreen::EntryY(index));
    // A scale above 0 makes the page draw this entry, and every book entry is drawn in the same
    // grey.
    entry.scale = kBookEntryScale;
    entry.red = entry.green = entry.blue = kBookEntryGrey;
    entry.objectionable = message.objectionFlag;
    entry.bookId = message.bookId;
}
}  // namespace

void RegisterDesignHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<GetPetDefMessage>([&game](const GetPetDefMessage& message) { StoreSlotDesign(game.session(), message); });
    table.On<GetPetLibIDsMessage>([&game](const GetPetLibIDsMessage& message) {
        std::copy(message.bookIds.begin(), message.bookIds.end(), game.session().bookIds.begin());
    });
    table.On<ClearLibScreenMessage>([&game](const ClearLibScreenMessage&) {
        // Every entry is hidden before the screen switch, and each later getLibPetDef makes its
        // own position visible again.
        for (ClientPet& entry : game.session().bookEntries) entry.scale = 0.0f;
        game.switchTo(ScreenId::CommonBook);
    });
    table.On<GetLibPetDefMessage>(
        [&game](const GetLibPetDefMessage& message) { StoreBookEntry(game.session(), message); });
}
