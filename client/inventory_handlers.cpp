/*
 * Registers the inventory handlers. A change message writes its listed slots into the session
 * inventory, first clearing every slot when it replaces the whole inventory. It shows the ground
 * tutorial when an empty ground slot gains an item. An alert message fires a burst of particles at
 * the named slot's centre.
 */
#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/inventory_view.h"
#include "engine/particle_emitter.h"
#include "protocol/inventory_messages.h"

namespace {
constexpr int kGroundTutorialFlag = 11;

void ApplyInventoryChange(ClientGame& game, const InventoryChangeMessage& message) {
    ClientSession& session = game.session();
    // Replace wipes every slot, so afterwards only the listed entries hold items.
    if (message.replace != 0) session.inventory.fill(InventorySlot{});
    bool groundFilled = false;
    for (const InventoryEntry& entry : message.entries) {
        // Slot numbers outside the session's slots are skipped and change nothing.
        if (entry.slot < 0 || entry.slot >= ClientSession::kInventorySlots) continue;
        InventorySlot& slot = session.inventory[static_cast<size_t>(entry.slot)];
        const bool wasEmpty = slot.kind == 0;
        slot.kind = static_cast<uint8_t>(entry.item.kind_);
        slot.value = entry.item.grade_;
        slot.secondValue = entry.item.extra_;
        // The ground is slots 20-24; the tutorial fires only when one of them goes from empty to
        // filled, not when an item there changes or is removed.
        const bool ground = entry.slot >= InventoryView::kFirstGroundSlot && entry.slot < InventoryView::kFirstOwnOffer;
        if (ground && wasEmpty && slot.kind != 0) groundFilled = true;
    }
    if (groundFilled) {
        game.showTutorial(kGroundTutorialFlag,
                          "You moved an item to the ground (those five slots in the middle are the ground).  Be "
                          "careful!  When you leave an adventure, the items on the ground disappear!");
    }
}
}  // namespace

void RegisterInventoryHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.OnEvenIfCut<InventoryChangeMessage>(
        [&game](const InventoryChangeMessage& message) { ApplyInventoryChange(game, message); });
    table.On<InventoryAlertMessage>([&game](const InventoryAlertMessage& message) {
        float x = 0, y = 0;
        ParticleEmitter* alert = game.alertEmitter();
        // With no emitter or an unknown slot number, the alert has no effect.
        if (!alert || !InventoryView::SlotCentre(message.slot, x, y)) return;
        alert->SetPosition(x, y);
        alert->Emit(30, 255, 0, 255, 255);  // yellow: the emitter takes green third, blue second
    });
}
