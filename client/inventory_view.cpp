/*
 * Draws the inventory board, the ground slots and the trade panel from the session's inventory and
 * tracks which slot is under the mouse. draw() clears the hovered slot each frame and the slot
 * drawing sets it again, so beginDrag and drop act on the last drawn frame. Dragging only stores
 * the picked slot in the session; drop sends a move request and leaves changing the slots to the
 * server's answer. The trade panel also sends the typed money amount, delayed and merged by
 * sendTradeMoney.
 */
#include "client/inventory_view.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/client_game.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "model/item_slot.h"
#include "protocol/inventory_messages.h"
#include "protocol/trading_messages.h"
#include "uikit/wrap_text.h"

namespace {
// An item gets a picture and a name only when its kind is 1 to kPotionKindCount-1 and its grade is
// inside the grade table; kind 0 is an empty slot.
bool IsKnownItem(const InventorySlot& slot) {
    return slot.kind >= 1 && slot.kind <= kPotionKindCount - 1 && slot.value >= 0 && slot.value < kPotionGradeCount;
}
}  // namespace

bool InventoryView::SlotCentre(int slot, float& x, float& y) {
    if (slot < 0 || slot >= kSlotCount) return false;
    if (slot < kBoardSlots) {
        // Board slots fill columns of four, 39 pixels apart across and 40 down: slot 5 is column
        // 1, row 1, at (645, 122).
        x = static_cast<float>(606 + 39 * (slot / 4));
        y = static_cast<float>(82 + 40 * (slot % 4));
    } else if (slot < kFirstOwnOffer) {
        // Ground slots lie in one row at y 276: slot 22 sits at 608 + 39*2 = 686.
        x = static_cast<float>(608 + 39 * (slot - kFirstGroundSlot));
        y = 276.0f;
    } else if (slot < kFirstPartnerOffer) {
        // The player's own offer row (y 490) lies below the partner's (y 440); both start at x 170
        // in 40-pixel steps.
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
    // Kind and grade each give two digits: kind 3, grade 1 gives "dat\item0301.png".
    std::snprintf(name, sizeof name, "dat\\item%02d%02d.png", slot.kind, slot.value);
    return game_.context().GetPicture(name);
}

void InventoryView::draw() {
    // Cleared before the early return, so a hidden board leaves no hovered slot and a drop then
    // sends nothing.
    hoveredSlot_ = -1;
    // Nothing is drawn while the chat panel is expanded or a dialog is open.
    if (!boardVisible || game_.chatExpanded() || game_.dialogs().isOpen()) return;
    DrawContext& context = game_.context();
    if (Picture* board = context.GetPicture("dat\\InvSlotBoard.png")) board->DrawCentered(695, 125, true);
    drawSlots(0, kBoardSlots);
    if (groundVisible) {
        if (Picture* ground = context.GetPicture("dat\\InvSlotGround.png")) ground->DrawCentered(685, 275, true);
        drawSlots(kFirstGroundSlot, kGroundSlots);
    }
    if (game_.session().trade.visible) drawTrade();
}

void InventoryView::drawTrade() {
    DrawContext& context = game_.context();
    ClientSession& session = game_.session();
    const TradeState& trade = session.trade;
    context.DrawStretched(context.GetPicture("dat\\dialogSmall.png"), 50, 370, 480, 540, 0xFFFFFFFFu, false);
    const PointerPosition& mouse = context.Mouse();
    Picture* circle = context.GetPicture("dat\\circle128.png");
    // Circles are drawn for both offer rows, but only the player's own slots 25-29 can become
    // hovered; the partner's always stay dim.
    for (int slot = kFirstOwnOffer; slot < kSlotCount; ++slot) {
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        const float dx = static_cast<float>(mouse.x) - x, dy = static_cast<float>(mouse.y) - y;
        const bool own = slot < kFirstPartnerOffer;
        if (own && dx * dx + dy * dy < 20.0f * 20.0f) hoveredSlot_ = slot;
        // The hovered circle is drawn at full brightness, all others at 100.
        const int shade = slot == hoveredSlot_ ? 255 : 100;
        if (circle) circle->DrawRotated(x, y, 0.0f, 0.4f, shade, shade, shade, 255);
    }
    for (int slot = kFirstOwnOffer; slot < kSlotCount; ++slot) {
        const InventorySlot& item = session.inventory[static_cast<size_t>(slot)];
        // The dragged item is left out here; drawDraggedItem draws it at the mouse instead.
        if (item.kind == 0 || slot == session.draggedSlot) continue;
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        if (Picture* picture = itemPicture(item)) picture->DrawCentered(x, y, true);
    }
    const std::string title = "Trading with " + trade.partnerName;
    context.DrawText(title.c_str(), 2, 100, 100, 100, 255, -50, 380, 550, 440, true, false);
    const GlyphFont* font = context.FontSlot(2);
    const auto wrapped = [&](const std::string& text, int top) {
        if (!font) return;
        // Line height divided by the font's scale gives the screen step between wrapped lines.
        const float lineHeight = static_cast<float>(font->LineHeight()) / font->Scale();
        float y = static_cast<float>(top);
        for (const std::string& line : WrapText(font, text, 140)) {
            context.DrawText(line.c_str(), 2, 100, 100, 100, 255, 0, y, 140, 540, false, false);
            y += lineHeight;
        }
    };
    // The partner's name goes beside the partner row (y 430) and the player's own name, taken from
    // the name field, beside the own row (y 480).
    wrapped(trade.partnerName, 430);
    wrapped(game_.nameField().text, 480);
    if (Picture* check = context.GetPicture("dat\\checkmark.png")) {
        // Each row gets a check mark once that side has agreed.
        if (trade.ownAgreed) check->DrawCentered(455, 490, true);
        if (trade.partnerAgreed) check->DrawCentered(455, 435, true);
    }
    char partnerMoney[24];
    std::snprintf(partnerMoney, sizeof partnerMoney, "$ %d", trade.partnerMoney);
    context.DrawText(partnerMoney, 2, 100, 100, 100, 255, 355, 430, 435, 458, false, false);
    Widgets& widgets = game_.widgets();
    widgets.layout().set(355, 474, 435, 502);
    widgets.textFieldWidget(game_.tradeMoneyField(), true);
    // Called on every frame the panel is drawn, which is what lets the delay below run out.
    sendTradeMoney();
}

// Typing several digits sends one amount, 200 ms after the first change.
void InventoryView::sendTradeMoney() {
    TradeState& trade = game_.session().trade;
    // atoi gives 0 for empty or non-numeric text, so clearing the field sends 0.
    const int32_t amount = std::atoi(game_.tradeMoneyField().text.c_str());
    const uint32_t now = game_.clock().Now();
    // A new amount starts the 200 ms wait only when none is pending; changes during the wait do
    // not move the deadline, and the amount read when it runs out is the one sent.
    if (amount != trade.lastMoneySent && !trade.moneyPending) {
        trade.moneyPending = true;
        trade.moneyDue = now + 200;
    }
    // The signed difference keeps the comparison right when the millisecond clock wraps around.
    if (trade.moneyPending && static_cast<int32_t>(now - trade.moneyDue) >= 0) {
        trade.moneyPending = false;
        // Recording the sent amount keeps the same value from being sent again on the next frame.
        trade.lastMoneySent = amount;
        TradeMoneyMessage message;
        message.money = amount;
        game_.connection().send(message);
    }
}

void InventoryView::drawSlots(int first, int count) {
    const PointerPosition& mouse = game_.context().Mouse();
    const ClientSession& session = game_.session();
    for (int slot = first; slot < first + count; ++slot) {
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        const float dx = static_cast<float>(mouse.x) - x, dy = static_cast<float>(mouse.y) - y;
        // Where circles overlap, the later slot wins, since each match overwrites the last.
        if (dx * dx + dy * dy < 20.0f * 20.0f) hoveredSlot_ = slot;
    }
    for (int slot = first; slot < first + count; ++slot) {
        const InventorySlot& item = session.inventory[static_cast<size_t>(slot)];
        if (item.kind == 0 || slot == session.draggedSlot) continue;
        float x = 0, y = 0;
        SlotCentre(slot, x, y);
        if (Picture* picture = itemPicture(item)) picture->DrawCentered(x, y, true);
        // Only the hovered slot sets the tooltip, and only for an item with a known kind and
        // grade.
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
    // A draggedSlot of -1 means no drag is running.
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
    // A drag starts only when none is running and the mouse is over a slot; an empty slot can be
    // picked up too, and drop ignores it.
    if (session.draggedSlot < 0 && hoveredSlot_ >= 0) session.draggedSlot = hoveredSlot_;
}

void InventoryView::drop(bool mayMove) {
    ClientSession& session = game_.session();
    const int from = session.draggedSlot;
    // The drag ends before any check, so every release clears it, even one that sends nothing.
    session.draggedSlot = -1;
    if (!mayMove || from < 0 || hoveredSlot_ < 0 || hoveredSlot_ == from) return;
    if (session.inventory[static_cast<size_t>(from)].kind == 0) return;  // nothing was picked up
    if (session.inventory[static_cast<size_t>(hoveredSlot_)].kind != 0) return;  // occupied: it snaps back
    InvMoveMessage move;
    move.from = from;
    move.to = hoveredSlot_;
    game_.connection().send(move);
}
