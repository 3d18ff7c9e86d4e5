/*
 * Runs the designer screen. Enter loads the art set once, sets up dialogs, inventory and a tip,
 * and selects the move tool; Leave ends drags and closes the designer's own dialogs. Draw builds
 * the whole frame from immediate-mode widgets on each call, so the order of its steps decides what
 * lies on top and which buttons exist. Mouse and key input reaches press, release, mouseMove and
 * keyReleased, which pass the edited design and mouse position to DesignEditing. The picker and
 * the slot dialog hold references to the same design, so their changes land directly in edited_.
 */
#include "client/designer_screen.h"

#include <cstdio>

#include "client/client_game.h"
#include "client/pet_renderer.h"
#include "engine/draw_context.h"
#include "engine/picture.h"

namespace {
// Button i picks kButtonPartTypes[i]; this order matches the part-type button pictures drawn in
// draw.
constexpr int kButtonPartTypes[DesignerScreen::kPartTypeButtons] = {
    kPartHead, kPartBody, kPartArm,  kPartWing,  kPartEye,   kPartFoot, kPartHorn,
    kPartHair, kPartTail, kPartNose, kPartMouth, kPartEar,   kPartMisc,
};

// Each tip pairs a number with its text, and the whole table goes to showFirstNewTip on every
// entry.
constexpr TutorialTip kDesignerTips[] = {
    {2, "Here you can make new pets!  Drag parts into the center, to assemble any pet you can imagine.  Remember, "
        "left-drag to move a part, right-drag to make it bigger or smaller."},
    {5, "Did you know?  When you're logged on, you can save your designs to one of eight slots, just by clicking on "
        "the slots at the top of the screen."},
    {6, "Did you know?  When you have saved your designs, you can include them in the Rudoze Vizo for a small fee.  "
        "Once in the Book, the design can be used by you and other players to make new pets with!"},
};

struct ToolLook {
    const char* picture;
    int x, y;
};
// In tool order: move, scale, rotate, shade, sort, mirror.
constexpr ToolLook kToolPanel[] = {
    {"dat\\EditPanelMove.png", 775, 311},   {"dat\\EditPanelScale.png", 775, 368},
    {"dat\\EditPanelRotate.png", 773, 418}, {"dat\\EditPanelShade.png", 765, 466},
    {"dat\\EditPanelSort.png", 769, 516},   {"dat\\EditPanelMirror.png", 762, 568},
};
// Indexed by DesignTool value, in the same order as kToolPanel.
constexpr const char* kToolCursors[] = {"dat\\mouseMove.png",  "dat\\mouseScale.png", "dat\\mouseRotate.png",
                                        "dat\\mouseShade.png", "dat\\mouseSort.png",  "dat\\mouseMirror.png"};

// Colours are 0xAARRGGBB; the ground line is magenta, and red while the mouse is near it.
constexpr uint32_t kMagenta = 0xFFFF00FFu, kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr float kTrashScale = 0.8f;
constexpr int kSlotY = 35;

// Slot 0 sits at x 344 and each following slot 60 further right; a slot's book flag is drawn 20 to
// the right of this (364 + 60n).
int SlotX(int slot) { return 344 + 60 * slot; }
}  // namespace

// picker_ and slotDialog_ take references to edited_.design and editing_, which are declared
// before them, so both exist when the dialogs are built.
DesignerScreen::DesignerScreen(ClientGame& game)
    : game_(game),
      artSet_(game.context()),
      picker_(game, edited_.design, editing_),
      slotDialog_(game, edited_.design) {
    // The design starts empty, placed at the canvas origin.
    ClearDesign(edited_.design);
    edited_.x = static_cast<float>(DesignEditing::kCanvasX);
    edited_.y = static_cast<float>(DesignEditing::kCanvasY);
}

int DesignerScreen::PartTypeOfButton(int button) {
    // Out-of-range buttons give kPartNothing rather than reading past the table.
    return button >= 0 && button < kPartTypeButtons ? kButtonPartTypes[button] : kPartNothing;
}

Routine* DesignerScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter: enter(); break;
    case RoutineEvent::Leave: leave(); break;
    case RoutineEvent::Update: break;
    case RoutineEvent::Draw: draw(); break;
    }
    // run always returns this; the screen never hands control to another routine itself.
    return this;
}

void DesignerScreen::enter() {
    // The art set loads only on the first entry and is kept for later entries.
    if (!artLoaded_) {
        artSet_.load("dat\\edit-artset.dat");
        artLoaded_ = true;
    }
    game_.setDialogsEnabled(true);
    game_.inventory().boardVisible = false;
    game_.inventory().groundVisible = false;
    game_.showFirstNewTip(kDesignerTips);
    game_.clearHeldInput();
    // Every entry starts with the move tool, whatever tool was chosen before leaving.
    editing_.tool = DesignTool::Move;
}

void DesignerScreen::leave() {
    game_.setDialogsEnabled(false);
    // A forced change (a kick, the book opening) must not leave a drag that the next mouse
    // moves would carry on in the hidden design, nor the designer's dialogs over another screen.
    editing_.endDrags();
    DialogLayer& dialogs = game_.dialogs();
    // Only the designer's own dialogs are closed; a dialog belonging to anything else stays open.
    if (dialogs.isCurrent(picker_) || dialogs.isCurrent(slotDialog_)) dialogs.close();
    // Restores the plain cursor, because draw replaces it with the tool cursor in every frame.
    game_.setCursor("dat\\mouse.png", 30, 30);
}

void DesignerScreen::press() {
    const PointerPosition& mouse = game_.context().Mouse();
    editing_.press(edited_.design, mouse.x, mouse.y);
}

void DesignerScreen::release(bool dialogOpen) {
    const PointerPosition& mouse = game_.context().Mouse();
    // The last argument allows deletion in the trash only when no dialog is open, but the release
    // always reaches editing so that a drag ends.
    editing_.release(edited_.design, mouse.x, mouse.y, !dialogOpen);
}

void DesignerScreen::mouseMove(int x, int y) { editing_.move(edited_.design, x, y); }

void DesignerScreen::keyReleased(int virtualKey) {
    switch (virtualKey) {
    case ' ': setTool(DesignTool::Move); break;
    case 'S': setTool(DesignTool::Scale); break;
    case 'R': setTool(DesignTool::Rotate); break;
    case 'H': setTool(DesignTool::Shade); break;
    case 'O': setTool(DesignTool::Sort); break;
    case 'M': setTool(DesignTool::Mirror); break;
    default: break;
    }
}

void DesignerScreen::openPicker(int pickerIndex) {
    picker_.setPickerIndex(pickerIndex);
    game_.dialogs().open(picker_);
}

void DesignerScreen::draw() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    // Read once at the start of the frame to enable or disable the part-type buttons.
    const bool dialogOpen = game_.dialogs().isOpen();
    const int tool = static_cast<int>(editing_.tool);
    // Tool values outside 0..5 fall back to the move cursor.
    game_.setCursor(kToolCursors[tool >= 0 && tool < 6 ? tool : 0], 30, 30);
    artSet_.draw();

    for (int i = 0; i < kPartTypeButtons; ++i) {
        // Buttons sit in two columns (x 50 and 114), in rows 64 apart from y 110. Button 12 is
        // centred at x 82 and raised by 15: its row 6 gives y = 110 + 384 − 15 = 479.
        const int x = i == 12 ? 82 : (i % 2 == 0 ? 50 : 114);
        const int y = 110 + 64 * (i / 2) - (i == 12 ? 15 : 0);
        char normal[40], hover[40];
        // Button i uses picture numbers 2i for normal and 2i + 1 for hover, zero-padded and
        // followed by 1; button 3 gives editPartType061.png and editPartType071.png.
        std::snprintf(normal, sizeof normal, "dat\\editPartType%02d1.png", 2 * i);
        std::snprintf(hover, sizeof hover, "dat\\editPartType%02d1.png", 2 * i + 1);
        if (widgets.hoverImageButton(kFirstPartTypeButtonId + i, context.GetPicture(normal), context.GetPicture(hover),
                                     static_cast<float>(x), static_cast<float>(y), 1.0f, !dialogOpen)) {
            // Picker indices are the button number plus 1, which is the 1..13 range the picker
            // accepts.
            openPicker(i + 1);
        }
    }

    // The ground line moves up or down with the design's offsetValue_.
    const float ground = static_cast<float>(DesignEditing::kGroundY + edited_.design.offsetValue_);
    context.DrawLine(213, ground, 640, ground, kMagenta);
    game_.petRenderer().drawPet(edited_, 0, 400, 300, 1, 1.0f);
    // Drawn after the pet so that the outline lies over it.
    drawHoverHighlight();
    drawPreview();

    if (widgets.imageButton(kReturnButtonId, context.GetPicture("dat\\ButtReturnToFarm.png"), 650, 573, 1.0f,
                            true)) {
        game_.switchToFarm();
        // Returns at once, so nothing else is drawn or clicked in a frame that leaves the screen.
        return;
    }
    if (widgets.imageButton(kHelpButtonId, context.GetPicture("dat\\ButtFarmHelp.png"), 470, 580, 1.0f, true)) {
        game_.openHelp(2);
    }
    if (widgets.imageButton(kClearButtonId, context.GetPicture("dat\\ButtClearDesign.png"), 160, 570, 1.0f, true)) {
        editing_.clearDesign(edited_.design);
        return;
    }
    // Asked again because a part-type button may have opened the picker earlier in this frame.
    drawPanels(game_.dialogs().isOpen());
}

void DesignerScreen::drawHoverHighlight() {
    DrawContext& context = game_.context();
    PetRenderer& renderer = game_.petRenderer();
    const PointerPosition& mouse = context.Mouse();
    // A negative value means no part is under the mouse. Only then are the trash and the ground
    // line checked, so at most one highlight shows at a time.
    const int hovered = DesignEditing::PartAt(edited_.design, mouse.x, mouse.y);
    if (hovered >= 0) {
        const PetDesignPart& part = edited_.design.parts_[hovered];
        if (Picture* outline =
                renderer.makeOutlinePicture(PetRenderer::PartPictureName(part.type_, part.texture_, true))) {
            const PetPlacement placement{static_cast<float>(DesignEditing::kCanvasX),
                                         static_cast<float>(DesignEditing::kCanvasY), 1.0f, 1};
            // The outline uses the part's own position, scale, rotation and mirror flag (bit 0 of
            // flags_), so it lands exactly over the part.
            renderer.drawPart(PartPictures{outline, nullptr, 1.0f}, kWhite, placement, part.x_, part.y_, part.scale_,
                              part.rotation_, (part.flags_ & 1) != 0);
        }
    } else if (DesignEditing::NearTrash(mouse.x, mouse.y)) {
        if (Picture* outline = renderer.makeOutlinePicture("dat\\Trashcan.png")) {
            outline->DrawRotated(DesignEditing::kTrashX, DesignEditing::kTrashY, 0.0f, kTrashScale, 255, 255, 255, 255);
        }
    } else if (DesignEditing::NearGroundLine(edited_.design, mouse.y)) {
        const float ground = static_cast<float>(DesignEditing::kGroundY + edited_.design.offsetValue_);
        // Redraws the ground line in red over the magenta one drawn in draw.
        context.DrawLine(213, ground, 640, ground, kRed);
    }
}

void DesignerScreen::drawPreview() {
    DrawContext& context = game_.context();
    if (Picture* inset = context.GetPicture("dat\\EditInset.png")) inset->DrawCentered(725, 200, true);
    if (Picture* bar = context.GetPicture("dat\\EditGroundBar.png")) {
        // The first two corners' y follows the ground offset scaled by 0.4 and truncated to whole
        // pixels, while the other two stay at 233. For example, an offset of 50 gives 233 + 20 =
        // 253.
        const float g = static_cast<float>(static_cast<int>(233.0f + static_cast<float>(edited_.design.offsetValue_) * 0.4f));
        bar->DrawQuad(QuadCorners{{604, 859, 604, 859}, {g, g, 233, 233}}, 255, 255, 255, 255, false);
    }
    // The preview animates with the frame counter, at the same 0.4 scale as the bar.
    game_.petRenderer().drawPet(edited_, game_.frameCounter(), 700, 172, 1, 0.4f);
}

void DesignerScreen::drawPanels(bool dialogOpen) {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    if (Picture* trash = context.GetPicture("dat\\Trashcan.png")) {
        trash->DrawRotated(DesignEditing::kTrashX, DesignEditing::kTrashY, 0.0f, kTrashScale, 255, 255, 255, 255);
    }
    if (Picture* panel = context.GetPicture("dat\\EditControlPanel.png")) panel->DrawCentered(737, 345, true);
    if (Picture* keys = context.GetPicture("dat\\EditPanelKeys.png")) keys->DrawCentered(728, 434, true);
    if (Picture* logo = context.GetPicture("dat\\EditLogo.png")) logo->DrawCentered(278, 67, true);

    UiState& ui = widgets.state();
    // Set before the loop so that the current tool's area shows as chosen.
    ui.selectedChoice = kFirstToolId + static_cast<int>(editing_.tool);
    for (int i = 0; i < 6; ++i) {
        const ToolLook& look = kToolPanel[i];
        if (widgets.choiceArea(kFirstToolId + i, context.GetPicture(look.picture), static_cast<float>(look.x),
                               static_cast<float>(look.y), !dialogOpen)) {
            // The area's index becomes the tool, since kToolPanel is laid out in DesignTool order.
            editing_.tool = static_cast<DesignTool>(i);
        }
    }
    ui.selectedChoice = -1;  // only the tool panel shows a choice
    // The design slots appear only while connected.
    if (game_.connection().connected()) drawSlots(dialogOpen);
}

void DesignerScreen::drawSlots(bool dialogOpen) {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    ClientSession& session = game_.session();
    Picture* back = context.GetPicture("dat\\templateBack.png");
    for (int n = 0; n < ClientSession::kDesignSlots; ++n) {
        const float x = static_cast<float>(SlotX(n));
        // Slots are disabled while any dialog is open.
        if (widgets.imageButton(kFirstSlotButtonId + n, back, x, kSlotY, 1.0f, !dialogOpen)) {
            selectedSlot_ = n;
            slotDialog_.setSlot(n);
            game_.dialogs().open(slotDialog_);
            // Treats the rest of the loop as under a dialog, so later slots are disabled and no
            // slot pets are drawn over the dialog just opened.
            dialogOpen = true;
        }
        if (!dialogOpen) {
            game_.petRenderer().drawPet(session.designSlots[static_cast<size_t>(n)], game_.frameCounter(), x, kSlotY,
                                        1, 0.1f);
        }
    }
    Picture* flag = context.GetPicture("dat\\editBookFlag.png");
    for (int n = 0; n < ClientSession::kDesignSlots; ++n) {
        // A book id of -1 gets no flag; every other value gets one.
        if (flag && session.bookIds[static_cast<size_t>(n)] != -1) {
            flag->DrawCentered(static_cast<float>(364 + 60 * n), 15, true);
        }
    }
}
