#include "client/inventory_view.h"

#include <cstdio>

#include "client/client_game.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "model/item_slot.h"
#include "protocol/inventory_messages.h"

namespace {
bool IsKnownItem(const InventorySlot& slot) {
    return slot.kind >= 1 && slot.kind <= kPotionKindCount - 1 && slot.value >= 0 && slot.value < kPotionGradeCount;
}
}  // namespace

bool InventoryView::SlotCentre(int slot, float& x, float& y) {
    if (slot < 0 || slot >= kSlotCount) return false;
    if (slot < kBoardSlots) {
        x = static_cast<float>(606 + 39 * (slot / 4));
        y = static_cast<float>(82 + 40 * (slot % 4));
    } else if (slot < kFirstOwnOffer) {
        x = static_cast<float>(608 + 39 * (slot - kFirstGroundSlot));
        y = 276.0f;
    } else if (slot < kFirstPartnerOffer) {
        x = static_cast<float>(170 + 40 * (slot - kFirstOwnOffer));
        y = 490.0f;
    } else {
        x = static_cast<float>(170 + 40 * (slot - kFirstPartnerOffer));
        y = 440.0f;
    }
    return true;
}

Picture* InventoryView::itemPicture(const InventorySlot& slot) {
    // A kind or grade outside the tables has no picture and no name.
    if (!IsKnownItem(slot)) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "dat\\item%02d%02d.png", slot.kind, slot.value);
    return game_.context().GetPicture(name);
}

void InventoryView::draw() {
    hoveredSlot_ = -1;
    if (!boardVisible || game_.chatExpanded() || game_.dialogs().isOpen()) return;
    DrawContext& context = game_.context();
    if (Picture* board = context.GetPicture("dat\\InvSlotBoard.png")) board->DrawCentered(695, 125, true);
    drawSlots(0, kBoardSlots);
    if (groundVisible) {
        if (Picture* ground = context.GetPicture("dat\\InvSlotGround.png")) ground->DrawCentered(685, 275, true);
        drawSlots(kFirstGroundSlot, kGroundSlots);
    }
}

void InventoryView::drawSlots(int first, int count) {
    const PointerPosition& mouse = game_.context().Mouse();
    const ClientSession& session = game_.session();
    for (int slot = first; slot < first + count; ++slot) {
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        const float dx = static_cast<float>(mouse.x) - x, dy = static_cast<float>(mouse.y) - y;
        if (dx * dx + dy * dy < 20.0f * 20.0f) hoveredSlot_ = slot;
    }
    for (int slot = first; slot < first + count; ++slot) {
        const InventorySlot& item = session.inventory[static_cast<size_t>(slot)];
        if (item.kind == 0 || slot == session.draggedSlot) continue;
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        if (Picture* picture = itemPicture(item)) picture->DrawCentered(x, y, true);
        if (slot == hoveredSlot_ && IsKnownItem(item)) {
            ItemSlot named;
            named.kind_ = item.kind;
            named.grade_ = item.value;
            game_.setTooltip(ItemDisplayName(named));
        }
    }
}

void InventoryView::drawDraggedItem() {
    const ClientSession& session = game_.session();
    if (session.draggedSlot < 0 || session.draggedSlot >= kSlotCount) return;
    const InventorySlot& item = session.inventory[static_cast<size_t>(session.draggedSlot)];
    if (item.kind == 0) return;
    const PointerPosition& mouse = game_.context().Mouse();
    if (Picture* picture = itemPicture(item)) {
        picture->DrawCentered(static_cast<float>(mouse.x), static_cast<float>(mouse.y), true);
    }
}

void InventoryView::beginDrag() {
    ClientSession& session = game_.session();
    if (session.draggedSlot < 0 && hoveredSlot_ >= 0) session.draggedSlot = hoveredSlot_;
}

void InventoryView::drop(bool mayMove) {
    ClientSession& session = game_.session();
    const int from = session.draggedSlot;
    session.draggedSlot = -1;
    if (!mayMove || from < 0 || hoveredSlot_ < 0 || hoveredSlot_ == from) return;
    if (session.inventory[static_cast<size_t>(from)].kind == 0) return;  // nothing was picked up
    if (session.inventory[static_cast<size_t>(hoveredSlot_)].kind != 0) return;  // occupied: it snaps back
    InvMoveMessage move;
    move.from = from;
    move.to = hoveredSlot_;
    game_.connection().send(move);
}
