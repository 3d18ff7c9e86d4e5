#pragma once
// What the mouse does to the design being edited, apart from any drawing: which part a press
// picks up, what dragging it does with the current tool, dropping it (into the trash can), the
// ground line's drag, and placing a new part from the picker. The designer screen feeds it the
// mouse; the tests drive it directly.

#include <cstdint>

#include "model/pet_design.h"

enum class DesignTool { Move = 0, Scale = 1, Rotate = 2, Shade = 3, Sort = 4, Mirror = 5 };

class DesignEditing {
public:
    // The canvas centre: a part at (x, y) is drawn at (400 + x, 300 + y).
    static constexpr int kCanvasX = 400, kCanvasY = 300;
    // The ground line is drawn at y = 450 + the design's offset value.
    static constexpr int kGroundY = 450;
    static constexpr int kTrashX = 40, kTrashY = 560;

    // The part under the point: of the used parts whose grab circle (radius 64 x scale, at
    // least 10) holds it, the one whose centre is nearest; at equal distance the earlier. -1
    // for none.
    static int PartAt(const PetDesign& design, int mouseX, int mouseY);
    // Less than 20 pixels above or below the ground line.
    static bool NearGroundLine(const PetDesign& design, int mouseY);
    // Less than 100 pixels from the trash can.
    static bool NearTrash(int mouseX, int mouseY);

    // Left press: picks up the part under the mouse (the sort tool moves it to the end of its
    // run of used parts and the mirror tool flips it at once), or else starts dragging the
    // ground line when it is near.
    void press(PetDesign& design, int mouseX, int mouseY);
    // Mouse move: changes the picked-up part as the tool says, or moves the ground line.
    void move(PetDesign& design, int mouseX, int mouseY);
    // Left release: with the move tool, a part dropped near the trash can is deleted (only
    // when mayDelete). Every drag ends.
    void release(PetDesign& design, int mouseX, int mouseY, bool mayDelete);
    // Ends every drag without changing anything (leaving the designer).
    void endDrags();

    // A part from the picker: into the first empty entry, under the mouse, picked up with the
    // move tool so that it follows the mouse until the button is released. False when the
    // design holds 100 parts.
    bool placeNewPart(PetDesign& design, int type, int number, int mouseX, int mouseY);
    // Every part emptied; the move tool.
    void clearDesign(PetDesign& design);

    DesignTool tool = DesignTool::Move;
    int selectedPart = -1;  // the part being dragged
    bool draggingGround = false;
    int dragStartX = 0;
    float dragStartValue = 0.0f;  // the part's scale, rotation or shade when the drag began
};
