// The farm and the inventory as a player meets them, headless: pets arriving and leaving,
// selecting one, the adoption dialog, the board's tooltips and drag and drop, and the
// server's inventory messages, good and bad.

#include <cmath>
#include <limits>

#include "client/dialogs.h"
#include "client/farm_screen.h"
#include "tests/client/client_fixture.h"

namespace {

class FarmInventoryTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();
        StartPlayingMessage start;
        Deliver(start);
        Frame();
        Click(300, 557);  // the EULA's Yes
        ASSERT_FALSE(game_->dialogs().isOpen());
    }

    GetFarmPetMessage FarmPet(int slot) {
        GetFarmPetMessage message;
        message.slot = slot;
        message.pet.design_.parts_[0].type_ = kPartHead;
        message.pet.design_.parts_[0].scale_ = 1.0f;
        message.pet.design_.parts_[0].shade_ = 1.0f;
        message.pet.red_ = 10;
        message.pet.quality1_ = 2.0f;
        message.pet.age_ = 3.0f;
        message.pet.lifespan_ = 20.0f;
        return message;
    }

    // Puts the pet at a known place and stops it there for a while.
    void Park(int id, float x, float y) {
        ClientPet* pet = game_->session().FindFarmPet(id);
        ASSERT_NE(pet, nullptr);
        pet->x = x;
        pet->y = y;
        pet->walkFramesLeft = 1000;
        pet->vx = pet->vy = 0;
    }

    void Inventory(int replace, std::vector<std::pair<int, int>> kindsAt) {
        InventoryChangeMessage message;
        message.replace = replace;
        for (auto [slot, kind] : kindsAt) {
            InventoryEntry entry;
            entry.slot = slot;
            entry.item.kind_ = static_cast<int8_t>(kind);
            entry.item.grade_ = 0;
            message.entries.push_back(entry);
        }
        Deliver(message);
        Frame();
    }
};

TEST_F(FarmInventoryTest, FarmPetsArriveWanderAndKeepTheirDesign) {
    Deliver(FarmPet(2));
    Deliver(FarmPet(9));  // not a farm slot
    GetFarmPetMessage broken = FarmPet(4);
    broken.pet.quality2_ = std::numeric_limits<float>::quiet_NaN();
    broken.pet.design_.parts_[1].type_ = 40;
    Deliver(broken);
    Frame();
    auto& pets = game_->session().farmPets;
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0].id, 2);
    EXPECT_TRUE(pets[0].farmPet);
    EXPECT_FLOAT_EQ(pets[0].scale, 0.4f);
    EXPECT_EQ(pets[0].red, 10);
    EXPECT_GE(pets[0].x, 100.0f);
    EXPECT_LE(pets[0].x, 700.0f);
    EXPECT_FLOAT_EQ(pets[1].quality2, 0.0f);
    EXPECT_EQ(pets[1].design.parts_[1].type_, kPartNothing);

    // A pet already on the farm keeps its design and takes the new values.
    GetFarmPetMessage again = FarmPet(2);
    again.pet.design_.parts_[0].type_ = kPartBody;
    again.pet.red_ = 99;
    Deliver(again);
    Frame();
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0].design.parts_[0].type_, kPartHead);
    EXPECT_EQ(pets[0].red, 99);

    // A new pet walks one pixel a frame, facing the way it goes (the refreshed one stands until
    // its walk would have ended).
    const float x = pets[1].x, y = pets[1].y;
    for (int i = 0; i < 5; ++i) Frame();
    const float moved = std::hypot(pets[1].x - x, pets[1].y - y);
    EXPECT_GT(moved, 2.0f);
    EXPECT_LE(moved, 5.01f);
    EXPECT_EQ(pets[1].facing, pets[1].vx > 0 ? -1 : 1);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\npHead000.png").empty());
}

TEST_F(FarmInventoryTest, ClickingAPetShowsItsStatisticsAndAdoptionReleasesIt) {
    Deliver(FarmPet(1));
    Deliver(FarmPet(3));
    Frame();
    Park(1, 200, 420);
    Park(3, 230, 420);
    Frame(215, 430, true);  // within 50 pixels of both: the later one in the list wins
    EXPECT_EQ(game_->session().selectedFarmPet, 3);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\petSelectionBack.png").empty());
    EXPECT_NE(TextIn(2).find("7.0"), std::string::npos);  // quality 2 plus 5
    Frame(50, 250, true);                                  // nothing there
    EXPECT_EQ(game_->session().selectedFarmPet, -1);

    Frame(230, 420, true);
    ASSERT_EQ(game_->session().selectedFarmPet, 3);
    Click(230 + 47 + 18, 420 - 150 + 60);  // "Adoption"
    ASSERT_TRUE(game_->dialogs().isOpen());
    Click(400, 367);  // "Confirm"
    ReleasePetMessage release;
    ASSERT_TRUE(LastSent(release));
    EXPECT_EQ(release.slot, 3);
    EXPECT_FALSE(game_->dialogs().isOpen());

    ReleaseFarmPetMessage gone;
    gone.slot = 3;
    Deliver(gone);
    Frame();
    ASSERT_EQ(game_->session().farmPets.size(), 1u);
    EXPECT_EQ(game_->session().farmPets[0].id, 1);
    EXPECT_EQ(game_->session().selectedFarmPet, -1);
}

TEST_F(FarmInventoryTest, TheAdoptionDialogClosesWhenItsPetGoesAway) {
    Deliver(FarmPet(0));
    Frame();
    Park(0, 300, 420);
    Frame(300, 420, true);
    game_->openReleasePet();
    Frame();
    ASSERT_TRUE(game_->dialogs().isOpen());
    ReleaseFarmPetMessage gone;
    gone.slot = 0;
    Deliver(gone);
    Frame();
    Frame();
    EXPECT_FALSE(game_->dialogs().isOpen());
}

TEST_F(FarmInventoryTest, PotionsShowTheirNamesAndMoveOnlyOntoEmptySlotsWhenTheServerSays) {
    Inventory(1, {{0, 1}, {3, 2}});
    Frame(606, 82);  // slot 0
    EXPECT_NE(TextIn(1).find("watery brew"), std::string::npos);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\item0100.png").empty());

    // Onto an occupied slot: nothing is sent and the item snaps back.
    Frame(606, 82);
    game_->onMouseButton(true, true);
    Frame(606, 202);  // slot 3
    game_->onMouseButton(true, false);
    Frame();
    EXPECT_EQ(CountSent<InvMoveMessage>(), 0);
    EXPECT_EQ(game_->session().draggedSlot, -1);

    // Onto an empty slot: "invMove", and the slots change only with the server's answer.
    Frame(606, 82);
    game_->onMouseButton(true, true);
    Frame(645, 82);  // slot 4
    game_->onMouseButton(true, false);
    Frame();
    InvMoveMessage move;
    ASSERT_TRUE(LastSent(move));
    EXPECT_EQ(move.from, 0);
    EXPECT_EQ(move.to, 4);
    EXPECT_EQ(game_->session().inventory[0].kind, 1);
    Inventory(0, {{0, 0}, {4, 1}});
    EXPECT_EQ(game_->session().inventory[0].kind, 0);
    EXPECT_EQ(game_->session().inventory[4].kind, 1);
}

TEST_F(FarmInventoryTest, AReleaseWhileADialogIsOpenEndsTheDragWithoutAMove) {
    Inventory(1, {{0, 1}});
    Frame(606, 82);
    game_->onMouseButton(true, true);
    game_->openMainMenu();
    Frame(645, 82);
    game_->onMouseButton(true, false);
    Frame();
    EXPECT_EQ(game_->session().draggedSlot, -1);
    EXPECT_EQ(CountSent<InvMoveMessage>(), 0);
}

TEST_F(FarmInventoryTest, BadInventoryListsAreCutAndBadItemsHaveNoName) {
    // Out of range: a slot past 34 is ignored; a kind and a grade past the tables get no name.
    InventoryChangeMessage message;
    message.replace = 1;
    InventoryEntry entry;
    entry.slot = 40;
    entry.item.kind_ = 1;
    message.entries.push_back(entry);
    entry.slot = 0;
    entry.item.kind_ = 9;
    message.entries.push_back(entry);
    entry.slot = 1;
    entry.item.kind_ = 1;
    entry.item.grade_ = 12;
    message.entries.push_back(entry);
    Deliver(message);
    Frame(606, 82);
    EXPECT_EQ(game_->session().inventory[0].kind, 9);
    EXPECT_EQ(TextIn(1).find("nothing"), std::string::npos);
    Frame(606, 122);
    EXPECT_EQ(TextIn(1), "");

    // Cut short after two entries: those two are applied.
    InventoryChangeMessage whole;
    whole.replace = 0;
    for (int slot : {5, 6, 7}) {
        InventoryEntry item;
        item.slot = slot;
        item.item.kind_ = 2;
        whole.entries.push_back(item);
    }
    NetMessage encoded = Encode(whole);
    NetMessage cut(64);
    cut.WriteBytes(encoded.Data(), 4 + 4 + 13 * 2 + 6);
    Deliver(cut);
    Frame();
    EXPECT_EQ(game_->session().inventory[5].kind, 2);
    EXPECT_EQ(game_->session().inventory[6].kind, 2);
    EXPECT_EQ(game_->session().inventory[7].kind, 0);
}

TEST_F(FarmInventoryTest, ALogOutForgetsPetsSelectionAndDrag) {
    Deliver(FarmPet(0));
    Inventory(1, {{0, 1}});
    Park(0, 300, 420);
    Frame(300, 420, true);
    Frame(606, 82);
    game_->onMouseButton(true, true);
    game_->disconnect();
    Frame();
    EXPECT_TRUE(game_->session().farmPets.empty());
    EXPECT_EQ(game_->session().selectedFarmPet, -1);
    EXPECT_EQ(game_->session().draggedSlot, -1);
    game_->onMouseButton(true, false);
}

}  // namespace
