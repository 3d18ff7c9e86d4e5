// The pet designer: what a press picks up and what the tools do with it, the trash can and the
// ground line, the part picker, the design slots with the upload as the server reads it, and
// leaving the designer in the middle of a drag.

#include <cmath>
#include <cstring>

#include "client/designer_screen.h"
#include "client/pet_renderer.h"
#include "tests/client/client_fixture.h"

namespace {

PetDesignPart Part(int type, int x, int y, float scale = 0.5f) {
    PetDesignPart part;
    part.type_ = static_cast<int8_t>(type);
    part.x_ = static_cast<int16_t>(x);
    part.y_ = static_cast<int16_t>(y);
    part.scale_ = scale;
    part.shade_ = 1.0f;
    return part;
}

// ---- the editing rules on their own ----

TEST(DesignEditingTest, APressPicksTheNearestPartAndTiesGoToTheEarlierOne) {
    PetDesign design;
    design.parts_[0] = Part(kPartHead, 0, 0);     // radius 32 around (400, 300)
    design.parts_[1] = Part(kPartBody, 20, 0);    // radius 32 around (420, 300)
    design.parts_[2] = Part(kPartNothing, 5, 0);  // unused entries are never picked
    design.parts_[3] = Part(kPartEye, 100, 0, 0.01f);  // tiny: still grabbed within 10 px
    struct Case {
        int x, y, want;
    };
    const Case cases[] = {
        {404, 300, 0},   // nearer the first
        {416, 300, 1},   // nearer the second
        {410, 300, 0},   // halfway: the earlier part
        {455, 300, -1},  // outside both
        {509, 300, 3},   // within the smallest radius
        {511, 300, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignEditing::PartAt(design, c.x, c.y), c.want) << c.x;
}

TEST(DesignEditingTest, TheSortToolMovesAPartToTheEndOfItsRun) {
    PetDesign design;
    for (int i = 0; i < 4; ++i) design.parts_[i] = Part(kPartHead, 60 * i - 100, 0);
    design.parts_[5] = Part(kPartEye, 200, 0);  // after the gap: not part of the run
    DesignEditing editing;
    editing.tool = DesignTool::Sort;
    editing.press(design, 300, 300);  // part 0 at (300, 300), three used entries follow
    EXPECT_EQ(editing.selectedPart, 3);
    EXPECT_EQ(design.parts_[3].x_, -100);
    EXPECT_EQ(design.parts_[0].x_, -40);
    EXPECT_EQ(design.parts_[5].type_, kPartEye);
    editing.release(design, 300, 300, true);

    const PetDesign before = design;
    editing.press(design, 300, 300);  // now the last used entry: nothing moves
    EXPECT_EQ(std::memcmp(&before, &design, sizeof design), 0);
}

TEST(DesignEditingTest, DragsScaleRotateShadeMirrorAndMoveTheGroundLine) {
    PetDesign design;
    design.parts_[0] = Part(kPartBody, 0, 0, 1.0f);
    DesignEditing editing;

    editing.tool = DesignTool::Scale;
    editing.press(design, 400, 300);
    editing.move(design, 600, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].scale_, 1.5f);
    editing.move(design, 1600, 300);  // 4.0: the renderer limits it when drawing
    PetRenderer::ClampPart(design.parts_[0]);
    EXPECT_FLOAT_EQ(design.parts_[0].scale_, 3.0f);
    editing.release(design, 1600, 300, true);

    // A drag that starts at x 0 counts its start as 1: a finite scale.
    design.parts_[0] = Part(kPartBody, -400, 0, 1.0f);
    editing.press(design, 0, 300);
    editing.move(design, 3, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].scale_, 3.0f);
    editing.release(design, 3, 300, true);

    design.parts_[0] = Part(kPartBody, 0, 0, 1.0f);
    editing.tool = DesignTool::Rotate;
    editing.press(design, 400, 300);
    editing.move(design, 450, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].rotation_, 0.5f);
    editing.release(design, 450, 300, true);

    design.parts_[0].shade_ = 0.0f;
    editing.tool = DesignTool::Shade;
    editing.press(design, 400, 300);
    editing.move(design, 700, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].shade_, 1.0f);
    editing.move(design, 790, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].shade_, 1.0f);
    editing.move(design, 100, 300);
    EXPECT_FLOAT_EQ(design.parts_[0].shade_, 0.0f);
    editing.release(design, 100, 300, true);

    editing.tool = DesignTool::Mirror;
    design.parts_[0].x_ = 0;
    editing.press(design, 400, 300);
    EXPECT_EQ(design.parts_[0].flags_, 1);
    editing.release(design, 400, 300, true);
    editing.press(design, 400, 300);
    EXPECT_EQ(design.parts_[0].flags_, 0);
    editing.release(design, 400, 300, true);

    // No part under the mouse, but the ground line within 20 px.
    editing.tool = DesignTool::Move;
    editing.press(design, 300, 469);
    EXPECT_TRUE(editing.draggingGround);
    editing.move(design, 300, 420);
    EXPECT_EQ(design.offsetValue_, -30);
    editing.release(design, 300, 420, true);
    editing.move(design, 300, 500);
    EXPECT_EQ(design.offsetValue_, -30);
    editing.press(design, 300, 440);  // 20 px above the line at 420: too far
    EXPECT_FALSE(editing.draggingGround);
}

TEST(DesignEditingTest, APartDroppedWithin100PixelsOfTheTrashIsDeleted) {
    struct Case {
        int x, y;
        DesignTool tool;
        bool mayDelete;
        bool deleted;
    };
    const Case cases[] = {
        {139, 560, DesignTool::Move, true, true},    // 99 px
        {140, 560, DesignTool::Move, true, false},   // 100 px
        {100, 640, DesignTool::Move, true, false},   // 100 px (60, 80)
        {40, 560, DesignTool::Scale, true, false},   // only the move tool deletes
        {40, 560, DesignTool::Move, false, false},   // not while a dialog is open
    };
    for (const Case& c : cases) {
        PetDesign design;
        design.parts_[0] = Part(kPartHead, 0, 0);
        DesignEditing editing;
        editing.tool = c.tool;
        editing.press(design, 400, 300);
        editing.move(design, c.x, c.y);
        editing.release(design, c.x, c.y, c.mayDelete);
        EXPECT_EQ(design.parts_[0].type_ == kPartNothing, c.deleted) << c.x << "," << c.y;
        EXPECT_EQ(editing.selectedPart, -1);
    }
}

TEST(DesignEditingTest, ANewPartTakesTheFirstEmptyEntryUntilTheDesignIsFull) {
    PetDesign design;
    design.parts_[0] = Part(kPartHead, 0, 0);
    design.parts_[1].flags_ = 1;  // an emptied mirrored part: the flag stays
    DesignEditing editing;
    editing.tool = DesignTool::Rotate;
    ASSERT_TRUE(editing.placeNewPart(design, kPartEye, 7, 450, 250));
    const PetDesignPart& eye = design.parts_[1];
    EXPECT_EQ(eye.type_, kPartEye);
    EXPECT_EQ(eye.texture_, 7);
    EXPECT_EQ(eye.flags_, 1);
    EXPECT_EQ(eye.x_, 50);
    EXPECT_EQ(eye.y_, -50);
    EXPECT_FLOAT_EQ(eye.scale_, 0.5f);
    EXPECT_FLOAT_EQ(eye.shade_, 1.0f);
    EXPECT_EQ(editing.selectedPart, 1);
    EXPECT_EQ(editing.tool, DesignTool::Move);
    ASSERT_TRUE(editing.placeNewPart(design, kPartArm, 0, 400, 300));
    EXPECT_FLOAT_EQ(design.parts_[2].scale_, 0.75f);

    for (PetDesignPart& part : design.parts_) part.type_ = kPartHead;
    editing.endDrags();
    EXPECT_FALSE(editing.placeNewPart(design, kPartArm, 0, 400, 300));
    EXPECT_EQ(editing.selectedPart, -1);
}

// ---- the screen ----

class DesignerTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        Frame();
    }

    void LogOnAndPlay() {
        LogOn();
        Deliver(StartPlayingMessage{});
        Frame();
        Click(300, 557);  // the EULA's Yes
        ASSERT_FALSE(game_->dialogs().isOpen());
    }

    void EnterDesigner() {
        Click(350, 584);  // the farm's Design button
        ASSERT_TRUE(game_->isCurrentScreen(ScreenId::Designer));
        Frame();
    }

    DesignerScreen& Designer() { return *static_cast<DesignerScreen*>(game_->screens().find(ScreenId::Designer)); }
    PetDesign& Edited() { return Designer().editedDesign().design; }

    void Press(int x, int y) {
        Frame(x, y);
        game_->onMouseButton(true, true);
        Frame();
    }
    void Release() {
        game_->onMouseButton(true, false);
        Frame();
    }

    // Opens the slot's dialog and clicks one of its four buttons (0 save ... 3 cancel).
    void SlotDialogButton(int slot, int button) {
        Click(344 + 60 * slot, 35);
        ASSERT_TRUE(game_->dialogs().isOpen());
        Click(400, 175 + 68 * button);
        ASSERT_FALSE(game_->dialogs().isOpen());
    }
};

TEST_F(DesignerTest, APickedPartFollowsTheMouseUntilReleasedAndTheKeysChooseTools) {
    EnterDesigner();
    Click(114, 110);  // the body button
    ASSERT_TRUE(Designer().partPicker().pickerType() == kPartBody);
    ASSERT_TRUE(game_->dialogs().isCurrent(Designer().partPicker()));
    Press(150, 150);  // the second body picture (x 150, y 110 + 40)
    EXPECT_FALSE(game_->dialogs().isOpen());
    game_->onMouseMove(420, 280);
    Release();
    game_->onMouseMove(500, 500);  // released: it stays
    const PetDesignPart& body = Edited().parts_[0];
    EXPECT_EQ(body.type_, kPartBody);
    EXPECT_EQ(body.texture_, 1);
    EXPECT_EQ(body.x_, 20);
    EXPECT_EQ(body.y_, -20);
    Frame(420, 280);
    Picture* outline = drawing_.context.FindPicture("dat\\npBody011.pngOUTLINE");
    ASSERT_NE(outline, nullptr) << "no hover outline";
    EXPECT_FALSE(drawing_.device.VerticesOf(outline->Texture()).empty()) << "the hover outline is not drawn";

    // S on release chooses the scale tool; a drag from 420 to 630 makes the part 1.5 times larger.
    game_->onKey('S', true);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Move);
    game_->onKey('S', false);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Scale);
    Press(420, 280);
    game_->onMouseMove(630, 280);
    Release();
    EXPECT_FLOAT_EQ(body.scale_, 0.75f * 1.5f);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\mouseScale.png").empty());
    game_->onKey(' ', false);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Move);

    // The tool panel's mirror area.
    Click(762, 568);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Mirror);

    // Hair has no pictures: an empty strip; Escape closes it and opens no menu.
    Click(114, 302);
    ASSERT_TRUE(game_->dialogs().isCurrent(Designer().partPicker()));
    EXPECT_TRUE(drawing_.device.DrawsOf("dat\\npHair001.png").empty());
    game_->onKey(vk::kEscape, true);
    game_->onKey(vk::kEscape, false);
    Frame();
    EXPECT_FALSE(game_->dialogs().isOpen());
    // Keys do not choose tools while a dialog is open.
    game_->openHelp(2);
    game_->onKey('R', false);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Mirror);
}

TEST_F(DesignerTest, ClearDesignEmptiesEveryPartAndChoosesTheMoveTool) {
    EnterDesigner();
    Edited().parts_[0] = Part(kPartHead, 0, 0);
    Edited().parts_[40] = Part(kPartArm, 0, 0);
    Designer().setTool(DesignTool::Sort);
    Click(160, 570);
    EXPECT_EQ(CountDesignParts(Edited()), 0);
    EXPECT_EQ(Designer().editing().tool, DesignTool::Move);
}

TEST_F(DesignerTest, LeavingTheDesignerEndsTheDrag) {
    LogOnAndPlay();
    EnterDesigner();
    Edited().parts_[0] = Part(kPartHead, 0, 0);
    Press(400, 300);
    game_->onMouseMove(450, 300);
    EXPECT_EQ(Edited().parts_[0].x_, 50);
    // The server opens the book in the middle of the drag.
    Deliver(ClearLibScreenMessage{});
    Frame();
    ASSERT_TRUE(game_->isCurrentScreen(ScreenId::CommonBook));
    game_->onMouseMove(300, 200);
    EXPECT_EQ(Edited().parts_[0].x_, 50);
    Release();

    // The ground line too, by a kick.
    Click(700, 584);  // the book's Cancel
    EnterDesigner();
    Press(300, 450);
    game_->onMouseMove(300, 430);
    EXPECT_EQ(Edited().offsetValue_, -20);
    Deliver(DisconnectOrderMessage{});
    Frame();
    ASSERT_TRUE(game_->isCurrentScreen(ScreenId::Farm));
    game_->onMouseMove(300, 500);
    EXPECT_EQ(Edited().offsetValue_, -20);
}

TEST_F(DesignerTest, SavingSendsTheHeaderByNameAndTenChunksAsTheServerReadsThem) {
    LogOnAndPlay();
    EnterDesigner();
    PetDesign& edited = Edited();
    for (int i = 0; i < kDesignPartCount; i += 7) edited.parts_[i] = Part(kPartHead, i, -i, 0.25f + 0.01f * i);
    edited.parts_[13].rotation_ = 1.25f;
    edited.parts_[13].flags_ = 1;
    edited.valueA_ = 1.5f;
    edited.valueB_ = 2.5f;
    edited.valueC_ = 3.5f;
    edited.offsetValue_ = -42;
    const size_t sentBefore = link_.endpoint.Sent().size();
    SlotDialogButton(5, 0);

    const auto& sent = link_.endpoint.Sent();
    ASSERT_EQ(sent.size() - sentBefore, 11u);
    const auto field = [](const std::vector<uint8_t>& payload, size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, payload.data() + offset, 4);
        return value;
    };
    const std::vector<uint8_t>& header = sent[sentBefore].payload;
    ASSERT_EQ(header.size(), 24u);
    EXPECT_EQ(field(header, 0), static_cast<int32_t>(kMsgGetStartTemplate));
    EXPECT_EQ(field(header, 4), 5);
    EXPECT_EQ(field(header, 8), NetMessage::FloatBits(1.5f));   // A
    EXPECT_EQ(field(header, 12), NetMessage::FloatBits(2.5f));  // B
    EXPECT_EQ(field(header, 16), NetMessage::FloatBits(3.5f));  // C
    EXPECT_EQ(field(header, 20), -42);

    // The server's readers rebuild the design from the eleven messages.
    PetDesign rebuilt;
    ClearDesign(rebuilt);
    GetStartTemplateMessage start;
    ASSERT_TRUE(DecodePayload(header.data(), static_cast<int32_t>(header.size()), start));
    ApplyDesignHeader(rebuilt, start.header, 9, "tester");
    for (int c = 0; c < kDesignChunkCount; ++c) {
        const std::vector<uint8_t>& payload = sent[sentBefore + 1 + c].payload;
        ASSERT_EQ(payload.size(), 4u + 200u + 8u);
        EXPECT_EQ(std::memcmp(payload.data() + 4, &edited.parts_[10 * c], 200), 0) << c;
        EXPECT_EQ(field(payload, 204), 5);
        EXPECT_EQ(field(payload, 208), c);
        GetMoreTemplateMessage more;
        ASSERT_TRUE(DecodePayload(payload.data(), static_cast<int32_t>(payload.size()), more));
        ApplyDesignChunk(rebuilt, more.chunk);
    }
    EXPECT_EQ(std::memcmp(rebuilt.parts_, edited.parts_, sizeof edited.parts_), 0);
    EXPECT_EQ(rebuilt.valueA_, 1.5f);
    EXPECT_EQ(rebuilt.valueB_, 2.5f);
    EXPECT_EQ(rebuilt.valueC_, 3.5f);
    EXPECT_EQ(rebuilt.offsetValue_, -42);
    EXPECT_EQ(rebuilt.slotMarker_, 5);
    EXPECT_EQ(edited.slotMarker_, 5);
}

TEST_F(DesignerTest, SlotsShowWhileConnectedLoadOnlyWhatWasSavedAndPublish) {
    EnterDesigner();
    EXPECT_TRUE(drawing_.device.DrawsOf("dat\\templateBack.png").empty());
    Click(344, 35);  // no slots while logged off
    EXPECT_FALSE(game_->dialogs().isOpen());
    Click(650, 573);  // back to the farm
    LogOnAndPlay();

    GetPetDefMessage saved;
    saved.slot = 2;
    saved.design.parts_[0] = Part(kPartBody, 10, 10);
    saved.design.parts_[1] = Part(77, 0, 0);  // unknown type: emptied on arrival
    saved.design.slotMarker_ = 2;
    Deliver(saved);
    GetPetDefMessage outside = saved;
    outside.slot = 8;
    Deliver(outside);
    GetPetLibIDsMessage ids;
    ids.bookIds = {-1, -1, 17, -1, -1, -1, -1, -1};
    Deliver(ids);
    EnterDesigner();
    EXPECT_EQ(drawing_.device.DrawsOf("dat\\templateBack.png").size(), 8u);
    const auto flags = drawing_.device.DrawsOf("dat\\editBookFlag.png");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_NEAR(flags[0]->vertices[0].x + flags[0]->vertices[1].x, 2 * 484.0f, 1.0f);
    EXPECT_EQ(game_->session().designSlots[2].design.parts_[1].type_, kPartNothing);

    // Loading an empty slot keeps the work; a saved one replaces it.
    Edited().parts_[0] = Part(kPartHead, 0, 0);
    SlotDialogButton(4, 1);
    EXPECT_EQ(Edited().parts_[0].type_, kPartHead);
    SlotDialogButton(2, 1);
    EXPECT_EQ(Edited().parts_[0].type_, kPartBody);
    EXPECT_EQ(Edited().slotMarker_, 2);

    SlotDialogButton(2, 2);
    GetPetPromotionMessage promotion;
    ASSERT_TRUE(LastSent(promotion));
    EXPECT_EQ(promotion.slot, 2);
    const int sentBeforeCancel = static_cast<int>(link_.endpoint.Sent().size());
    SlotDialogButton(2, 3);
    EXPECT_EQ(static_cast<int>(link_.endpoint.Sent().size()), sentBeforeCancel);

    // The server's refusal, said by the guide.
    Deliver(CantPayMessage{});
    Frame();
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->guideDialog()));
}

}  // namespace
