#pragma once
// The Rudoze Vizo: one page of up to 25 published designs as small pets with their
// designer's name, slot and price, paging buttons, and the ground slots where the potions for
// a new pet are laid. A click on a design opens BookDesignDialog. The page itself is the
// session's (filled by "getLibPetDef"); this screen shows it.

#include <cstdint>
#include <string>

#include "client/book_design_dialog.h"
#include "uikit/art_set.h"
#include "uikit/routine.h"

class ClientGame;
struct PetDesign;

class CommonBookScreen : public Routine {
public:
    static constexpr int kCancelButtonId = 1, kPageBackId = 2, kPageOnId = 3;
    static constexpr int kPageStep = 20;

    explicit CommonBookScreen(ClientGame& game);
    Routine* run(RoutineEvent event) override;

    // A left press while the book is current and no dialog is open: the design under the
    // mouse (as last drawn) opens the dialog.
    void press();

    // "NAME N ($PRICE)": the designer's name (never read past its field), the slot it was
    // saved in counted from 1, and the price.
    static std::string EntryLabel(const PetDesign& design);
    // The page's first position after paging by delta: never below 0.
    static int32_t PagedFirst(int32_t first, int delta);
    // Where entry i of the page is drawn.
    static int EntryX(int i) { return 90 + 105 * (i % 5); }
    static int EntryY(int i) { return 100 + 100 * (i / 5); }

    int hoveredEntry() const { return hoveredEntry_; }
    BookDesignDialog& designDialog() { return dialog_; }

private:
    void enter();
    void leave();
    void draw();
    void drawEntries(bool dialogOpen);
    void drawLabels();
    void drawButtons();
    void requestPage();

    ClientGame& game_;
    ArtSet artSet_;
    bool artLoaded_ = false;
    int hoveredEntry_ = -1;  // bookPage + i of the entry under the mouse this frame; -1 none
    BookDesignDialog dialog_;
};
