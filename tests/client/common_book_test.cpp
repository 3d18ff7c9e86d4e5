// The Rudoze Vizo page: the labels and paging, the server filling and emptying the page, and
// the design dialog for players and administrators.

#include <climits>
#include <cstring>

#include "client/common_book_screen.h"
#include "tests/client/client_fixture.h"

namespace {

TEST(CommonBookTextTest, LabelsNameTheDesignerTheSlotFromOneAndThePrice) {
    PetDesign design;
    SetDesignName(design, "dana");
    design.slotMarker_ = 3;
    design.price_ = 25;
    EXPECT_EQ(CommonBookScreen::EntryLabel(design), "dana 4 ($25)");

    // A name filling its 32 bytes without an end: the label stops at the field's end.
    std::memset(design.name_, 'x', sizeof design.name_);
    design.slotMarker_ = 0x41414141;  // "AAAA" right behind the name
    design.price_ = -7;
    EXPECT_EQ(CommonBookScreen::EntryLabel(design), std::string(32, 'x') + " 1094795586 ($-7)");
}

TEST(CommonBookTextTest, PagingMovesByTwentyAndNeverBelowZero) {
    struct Case {
        int32_t first;
        int delta;
        int32_t want;
    };
    const Case cases[] = {{0, -20, 0}, {10, -20, 0}, {40, -20, 20}, {0, 20, 20}, {INT32_MAX - 5, 20, INT32_MAX}};
    for (const Case& c : cases) EXPECT_EQ(CommonBookScreen::PagedFirst(c.first, c.delta), c.want) << c.first;
}

class CommonBookTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();
    }

    void Play(int level) {
        StartPlayingMessage start;
        start.level = level;
        Deliver(start);
        Frame();
        Click(300, 557);  // the EULA's Yes
        ASSERT_FALSE(game_->dialogs().isOpen());
    }

    GetLibPetDefMessage Entry(int position, int32_t bookId, int32_t objection = 0) {
        GetLibPetDefMessage entry;
        entry.position = position;
        entry.design.parts_[0].type_ = kPartBody;
        entry.design.parts_[0].scale_ = 1.0f;
        entry.design.parts_[0].shade_ = 1.0f;
        SetDesignName(entry.design, "tester");
        entry.design.slotMarker_ = 0;
        entry.objectionFlag = objection;
        entry.bookId = bookId;
        return entry;
    }

    // The page as the server sends it: emptied, then its entries.
    void Page(std::initializer_list<GetLibPetDefMessage> entries) {
        Deliver(ClearLibScreenMessage{});
        for (const auto& entry : entries) Deliver(entry);
        Frame();
    }

    // The centre of the first draw of the picture (its first two corners and the third).
    static std::pair<float, float> CentreOf(const RecordedDraw& draw) {
        return {(draw.vertices[0].x + draw.vertices[1].x) / 2, (draw.vertices[0].y + draw.vertices[2].y) / 2};
    }
};

TEST_F(CommonBookTest, TheServersPageOpensTheBookAndPagingAsksForTheNextOne) {
    Play(0);
    Page({Entry(0, 11), Entry(6, 12), Entry(25, 13), Entry(-1, 14)});
    ASSERT_TRUE(game_->isCurrentScreen(ScreenId::CommonBook));
    const ClientSession& session = game_->session();
    EXPECT_EQ(session.bookEntries[6].bookId, 12);
    EXPECT_FLOAT_EQ(session.bookEntries[6].x, 195.0f);
    EXPECT_FLOAT_EQ(session.bookEntries[6].y, 200.0f);
    EXPECT_FLOAT_EQ(session.bookEntries[6].scale, 0.2f);
    EXPECT_EQ(session.bookEntries[6].red, 195);
    int shown = 0;
    for (const ClientPet& entry : session.bookEntries) shown += entry.scale > 0.0f;
    EXPECT_EQ(shown, 2);
    const std::string labels = TextIn(1);
    EXPECT_NE(labels.find("tester 1 ($0)"), std::string::npos) << labels;
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\InvSlotGround.png").empty()) << "no creation slots";

    // A new page empties the old one.
    Page({Entry(1, 20)});
    shown = 0;
    for (const ClientPet& entry : session.bookEntries) shown += entry.scale > 0.0f;
    EXPECT_EQ(shown, 1);

    RequestPetLibMessage request;
    Click(19, 35);  // back from page 0: stays at 0 and asks again
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.first, 0);
    Click(19, 578);
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.first, 20);
    Page({Entry(0, 30)});
    EXPECT_NE(TextIn(2).find("20"), std::string::npos) << "the first row is not numbered 20";
    Click(700, 584);  // Cancel
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Farm));
}

TEST_F(CommonBookTest, PlayersCreateOrObjectAndDoNotSeeTheDeleteButton) {
    Play(0);
    Page({Entry(0, 11, 1), Entry(1, 12)});
    const auto marks = drawing_.device.DrawsOf("dat\\xmark.png");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(CentreOf(*marks[0]).first, 115.0f, 1.0f);  // the small mark beside the design

    Click(142, 100);  // between two designs
    EXPECT_FALSE(game_->dialogs().isOpen());
    Click(195, 110);
    ASSERT_TRUE(game_->dialogs().isOpen());
    Frame();
    EXPECT_EQ(TextIn(2).find("Delete (Objectionable)"), std::string::npos);
    Click(400, 412);  // Mark as Objectionable
    ASSERT_GE(SentIds().size(), 2u);
    EXPECT_EQ(SentIds()[SentIds().size() - 2], kMsgObjectToTemplate);
    ObjectToTemplateMessage objection;
    ASSERT_TRUE(LastSent(objection));
    EXPECT_EQ(objection.bookId, 12);
    EXPECT_EQ(SentIds().back(), kMsgRequestPetLib);
    EXPECT_FALSE(game_->dialogs().isOpen());

    Click(90, 100);
    ASSERT_TRUE(game_->dialogs().isOpen());
    Click(400, 376);  // Create This Pet
    RequestNewPetMessage create;
    ASSERT_TRUE(LastSent(create));
    EXPECT_EQ(create.bookId, 11);
    EXPECT_FALSE(game_->dialogs().isOpen());
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Farm));
}

TEST_F(CommonBookTest, AdministratorsSeeLargeMarksAndDeleteDesigns) {
    Play(1);
    Page({Entry(2, 40, 1)});
    const auto marks = drawing_.device.DrawsOf("dat\\xmark.png");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(CentreOf(*marks[0]).first, 300.0f, 1.0f);  // over the design itself
    Click(300, 100);
    ASSERT_TRUE(game_->dialogs().isOpen());
    Frame();
    EXPECT_NE(TextIn(2).find("Options for this pet template"), std::string::npos);
    Click(400, 448);  // Delete (Objectionable)
    DeleteTemplateMessage deletion;
    ASSERT_TRUE(LastSent(deletion));
    EXPECT_EQ(deletion.bookId, 40);
    EXPECT_EQ(SentIds().back(), kMsgRequestPetLib);
    EXPECT_FALSE(game_->dialogs().isOpen());
}

}  // namespace
