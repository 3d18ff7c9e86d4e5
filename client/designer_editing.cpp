/*
 * Implements the designer's mouse editing on a design passed in with each call; the object keeps
 * only the drag state. press() chooses the part and records where the drag began and with which
 * value. move() derives the new value from that start and the current mouse, and release() or
 * endDrags() clears the state. Part coordinates are stored relative to the canvas centre and
 * clamped into 16 bits.
 */
#include "client/designer_editing.h"

#include <algorithm>
#include <utility>

namespace {
int16_t ToCoordinate(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

int64_t SquaredDistance(int64_t dx, int64_t dy) { return dx * dx + dy * dy; }
}  // namespace

int DesignEditing::PartAt(const PetDesign& design, int mouseX, int mouseY) {
    int found = -1;
    float nearest = 0.0f;
    for (int i = 0; i < kDesignPartCount; ++i) {
        const PetDesignPart& part = design.parts_[i];
        if (part.type_ == kPartNothing) continue;
        const float dx = static_cast<float>(mouseX - (part.x_ + kCanvasX));
        const float dy = static_cast<float>(mouseY - (part.y_ + kCanvasY));
        const float distance = dx * dx + dy * dy;
        const float radius = std::max(64.0f * part.scale_, 10.0f);  // a scale that is not a number gives 10
        if (distance >= radius * radius) continue;
        // Only a strictly nearer part replaces the one found, so at equal distance the earlier
        // part wins. A part of scale 0.5 can be grabbed within 32 pixels, and one of scale 0.1
        // still within 10.
        if (found < 0 || distance < nearest) {
            found = i;
            nearest = distance;
        }
    }
    return found;
}

bool DesignEditing::NearGroundLine(const PetDesign& design, int mouseY) {
    // With an offset of -30 the line is at 420, and a mouse at y 435 gives a gap of -15, which
    // counts as near.
    const int64_t line = static_cast<int64_t>(kGroundY) + design.offsetValue_;
    const int64_t gap = line - mouseY;
    return gap > -20 && gap < 20;
}

bool DesignEditing::NearTrash(int mouseX, int mouseY) {
    return SquaredDistance(mouseX - kTrashX, mouseY - kTrashY) < 100 * 100;
}

void DesignEditing::press(PetDesign& design, int mouseX, int mouseY) {
    const int picked = PartAt(design, mouseX, mouseY);
    if (picked < 0) {
        if (NearGroundLine(design, mouseY)) draggingGround = true;
        return;
    }
    selectedPart = picked;
    dragStartX = mouseX;
    PetDesignPart& part = design.parts_[picked];
    switch (tool) {
    // move() measures the change from this start value and the press x; it does not add up the
    // changes of each move.
    case DesignTool::Scale: dragStartValue = part.scale_; break;
    case DesignTool::Rotate: dragStartValue = part.rotation_; break;
    case DesignTool::Shade: dragStartValue = part.shade_; break;
    case DesignTool::Sort:
        // To the end of its run of used parts, so that it is drawn above them.
        while (selectedPart + 1 < kDesignPartCount && design.parts_[selectedPart + 1].type_ != kPartNothing) {
            // With parts 0 to 4 used and part 5 empty, picking part 2 swaps it up to position 4,
            // and parts 3 and 4 each move down one.
            std::swap(design.parts_[selectedPart], design.parts_[selectedPart + 1]);
            ++selectedPart;
        }
        break;
    case DesignTool::Mirror: part.flags_ = static_cast<int8_t>(part.flags_ ^ 1); break;
    case DesignTool::Move: break;
    }
}

void DesignEditing::move(PetDesign& design, int mouseX, int mouseY) {
    if (selectedPart >= 0 && selectedPart < kDesignPartCount) {
        PetDesignPart& part = design.parts_[selectedPart];
        switch (tool) {
        case DesignTool::Move:
            part.x_ = ToCoordinate(mouseX - kCanvasX);
            part.y_ = ToCoordinate(mouseY - kCanvasY);
            break;
        // Scale follows the ratio of the mouse x to the press x: a drag pressed at x 200 on a part
        // of scale 0.5 gives scale 0.75 at x 300.
        case DesignTool::Scale:
            // A drag that starts at the screen's left edge scales as one that starts at x 1.
            part.scale_ = static_cast<float>(mouseX) / static_cast<float>(std::max(dragStartX, 1)) * dragStartValue;
            break;
        case DesignTool::Rotate:
            // Each pixel of horizontal drag turns the part by 0.01, so 100 pixels add 1.0.
            part.rotation_ = static_cast<float>(mouseX - dragStartX) * 0.01f + dragStartValue;
            break;
        case DesignTool::Shade:
            part.shade_ =
                std::clamp(static_cast<float>(mouseX - dragStartX) * 0.0033333334f + dragStartValue, 0.0f, 1.0f);
            break;
        case DesignTool::Sort:
        case DesignTool::Mirror: break;
        }
    }
    // The ground line does not depend on any part: a mouse y of 420 gives an offset of -30.
    // press() starts only one of the two drags.
    if (draggingGround) design.offsetValue_ = mouseY - kGroundY;
}

void DesignEditing::release(PetDesign& design, int mouseX, int mouseY, bool mayDelete) {
    if (mayDelete && tool == DesignTool::Move && selectedPart >= 0 && selectedPart < kDesignPartCount &&
        NearTrash(mouseX, mouseY)) {
        design.parts_[selectedPart].type_ = kPartNothing;
    }
    endDrags();
}

void DesignEditing::endDrags() {
    selectedPart = -1;
    draggingGround = false;
}

bool DesignEditing::placeNewPart(PetDesign& design, int type, int number, int mouseX, int mouseY) {
    for (int i = 0; i < kDesignPartCount; ++i) {
        PetDesignPart& part = design.parts_[i];
        if (part.type_ != kPartNothing) continue;
        // The flag byte keeps what the entry held.
        part.type_ = static_cast<int8_t>(type);
        part.texture_ = static_cast<int8_t>(number);
        part.scale_ = type == kPartEye ? 0.5f : 0.75f;
        part.rotation_ = 0.0f;
        part.shade_ = 1.0f;
        part.x_ = ToCoordinate(mouseX - kCanvasX);
        part.y_ = ToCoordinate(mouseY - kCanvasY);
        // Selecting the new part with the move tool makes the following move() calls drag it with
        // the mouse.
        tool = DesignTool::Move;
        selectedPart = i;
        draggingGround = false;
        return true;
    }
    return false;
}

void DesignEditing::clearDesign(PetDesign& design) {
    // Only the types are emptied; the other fields stay until placeNewPart overwrites them.
    for (PetDesignPart& part : design.parts_) part.type_ = kPartNothing;
    tool = DesignTool::Move;
    endDrags();
}
