#pragma once
// The player's potions on screen: the board of 20 slots at the upper right and, where the
// screen shows it, the five ground slots. Items move by dragging with the left button; a drop
// only asks the server ("invMove"), and the slots change when it answers ("inventoryChange").

class ClientGame;
class Picture;
struct InventorySlot;

class InventoryView {
public:
    static constexpr int kBoardSlots = 20, kFirstGroundSlot = 20, kGroundSlots = 5, kFirstOwnOffer = 25,
                         kFirstPartnerOffer = 30, kSlotCount = 35;

    explicit InventoryView(ClientGame& game) : game_(game) {}

    // The screen position of a slot's centre; false for a slot outside 0-34.
    static bool SlotCentre(int slot, float& x, float& y);

    // The board and, when shown, the ground and the trade panel; finds the slot under the mouse
    // among the slots drawn (of the trade's, only the player's own offer) and names its item
    // in the tooltip.
    void draw();
    // The dragged item at the mouse.
    void drawDraggedItem();
    // Left press: pick up the slot under the mouse (an empty one too).
    void beginDrag();
    // Left release: always ends the drag; sends the move only onto an empty slot and only when
    // sending is allowed (no dialog open).
    void drop(bool mayMove);
    // Forgets the slot under the mouse (when the view is not drawn this frame).
    void clearHover() { hoveredSlot_ = -1; }

    bool boardVisible = false;
    bool groundVisible = false;
    int hoveredSlot() const { return hoveredSlot_; }

private:
    void drawSlots(int first, int count);
    void drawTrade();
    void sendTradeMoney();
    Picture* itemPicture(const InventorySlot& slot);

    ClientGame& game_;
    int hoveredSlot_ = -1;
};
