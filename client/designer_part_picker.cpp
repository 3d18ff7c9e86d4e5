/*
 * Draws the part-picker strip and turns a press on one of its pictures into a new part on the
 * edited design. On Enter, run checks the picker index and resolves it to a part type. Each Draw
 * then lays down the strip background, a full-screen close area, one thumbnail button per texture
 * of that type and the scroll bar. Picking a part or clicking the close area both end in close().
 */
#include "client/designer_part_picker.h"

#include "client/client_game.h"
#include "client/designer_editing.h"
#include "client/designer_screen.h"
#include "client/pet_renderer.h"
#include "engine/draw_context.h"
#include "engine/picture.h"

// Pictures sit 90 apart starting at x 60, and the row is shifted left by the scroll fraction of
// its whole width. For example, picture 2 of 10 at scroll 0.5 gives 60 + 180 − 450 = −210, which
// is off the strip.
int PartPickerDialog::PictureX(int i, int count, float scroll) {
    return static_cast<int>(60.0f + 90.0f * static_cast<float>(i) - 90.0f * static_cast<float>(count) * scroll);
}

Routine* PartPickerDialog::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter:
        // Indices outside 1..kPartTypeButtons fall back to 1, so PartTypeOfButton always gets a
        // valid button and StripTop a known row.
        if (pickerIndex_ < 1 || pickerIndex_ > DesignerScreen::kPartTypeButtons) pickerIndex_ = 1;
        pickerType_ = DesignerScreen::PartTypeOfButton(pickerIndex_ - 1);
        return this;
    case RoutineEvent::Draw: return draw();
    default: return this;
    }
}

Routine* PartPickerDialog::draw() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    const int top = StripTop(pickerIndex_);
    context.DrawStretched(context.GetPicture("dat\\dialogSmall.PNG"), 10, static_cast<float>(top), 790,
                          static_cast<float>(top + 100), 0xFFFFFFFFu, false);
    // Under everything else of the strip: a click that no picture or the bar takes closes it.
    widgets.layout().set(0, 0, 800, 600);
    if (widgets.areaButton(kCloseAreaId, true)) return close();

    const int count = PartTextureCount(pickerType_);
    const float thumbnail = pickerType_ == kPartEye ? 0.7f : 0.5f;
    const float y = static_cast<float>(top + 40);
    for (int i = 0; i < count; ++i) {
        const int x = PictureX(i, count, scroll_);
        // A picture whose x falls outside 50..750 is neither drawn nor pressable, so scrolling
        // only brings into play what lands inside the strip.
        if (x < 50 || x > 750) continue;
        // The base picture is drawn under the button only when it loads; the button itself shows
        // the detail picture.
        if (Picture* base = context.GetPicture(PetRenderer::PartPictureName(pickerType_, i, false))) {
            base->DrawRotated(static_cast<float>(x), y, 0.0f, thumbnail, 255, 255, 255, 255);
        }
        Picture* detail = context.GetPicture(PetRenderer::PartPictureName(pickerType_, i, true));
        // Button ids run from kFirstPartId by texture index, so each thumbnail keeps the same id
        // however far the strip is scrolled.
        if (widgets.pressButton(kFirstPartId + i, detail, static_cast<float>(x), y, thumbnail, true)) {
            const PointerPosition& mouse = context.Mouse();
            // The new part is placed at the current mouse position, and the strip closes in the
            // same frame.
            editing_.placeNewPart(design_, pickerType_, i, mouse.x, mouse.y);  // a full design takes no more
            return close();
        }
    }
    // The bar sits below the pictures (top + 67 to top + 85) and moves scroll_, which PictureX
    // uses on the next Draw.
    widgets.dragBar(kScrollBarId, nullptr, context.GetPicture("dat\\dragBarKnob.PNG"), 20, top + 67, 780, top + 85,
                    scroll_, true);
    return this;
}
