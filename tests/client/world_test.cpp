// The world as the client moves it: the landing step against platforms, pets waiting for their
// first position, the own pet's walking, jumping and reports, other players' pets following
// their reports, and world pets arriving, leaving and being replaced without anything left
// pointing at them.

#include <cmath>
#include <cstring>
#include <limits>

#include "client/world_map.h"
#include "tests/client/client_fixture.h"

namespace {

class LandingStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* rows = "\n\n--\n";  // two tiles at (0, 226) and (163, 226)
        FILE* file = fmemopen(const_cast<char*>(rows), std::strlen(rows), "r");
        ASSERT_NE(file, nullptr);
        ReadWorldMap(file, FlagTableReader::Client, flags_, &platforms_);
        std::fclose(file);
        ASSERT_EQ(platforms_.size(), 2u);
        // The map under test reads the same rows through its own loader.
        std::FILE* out = std::fopen(path_.c_str(), "w");
        std::fputs(rows, out);
        std::fclose(out);
        ASSERT_TRUE(map_.load(path_.c_str()));
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_ = ::testing::TempDir() + "landing-map.dat";
    FlagTable flags_;
    std::vector<PlatformCell> platforms_;
    ClientWorldMap map_;
};

TEST_F(LandingStepTest, CatchBandUpwardPassAndBounds) {
    struct Case {
        float x, y, vx, vy;
        float wantX, wantY, wantVy;
    };
    constexpr float B = 226.0f;  // the tiles' top; pets stand 50 above it
    const Case cases[] = {
        {50, B - 40, 0, 1, 50, B - 50, 0},          // falling into the band below the standing line: caught
        {50, B - 49.5f, 0, 0, 50, B - 50, 0},       // standing on the tile stays there
        {50, B - 60, 0, 0, 50, B - 59.7f, 0.3f},    // above the band: falls on
        {50, B - 30, 0, -5, 50, B - 34.7f, -4.7f},  // rising through the band: not caught
        {50, B - 10, 0, 2, 50, B - 7.7f, 2.3f},     // below the band: falls through
        {120, B - 40, 0, 1, 120, B - 50, 0},        // x 120 is still on the tile at 0
        {283, B - 40, 0, 1, 283, B - 50, 0},        // the second tile, 163 to the right, reaches x < 284
        {285, B - 40, 0, 1, 285, B - 38.7f, 1.3f},  // past both tiles
        {-5, 100, -3, 0, 0, 100.3f, 0.3f},          // the left edge
        {3599, 100, 3, 0, 3600, 100.3f, 0.3f},      // the right edge
        {500, 1649, 0, 5, 500, 1650, 0},            // the ground
        {500, -60, 0, -20, 500, -50, -19.7f},       // the top
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y, vx = c.vx, vy = c.vy;
        map_.landingStep(x, y, vx, vy);
        EXPECT_NEAR(x, c.wantX, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.wantY, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(vy, c.wantVy, 1e-3f) << c.x << "," << c.y;
    }
}

TEST_F(LandingStepTest, PetsWaitingForTheirFirstPositionNeitherMoveNorReport) {
    ClientPet pet;
    pet.x = pet.y = kNoWorldPosition;
    EXPECT_FALSE(MoveOwnPet(pet, map_, HeldArrows{true, false, true}));
    MoveOtherPlayersPet(pet, map_);
    EXPECT_EQ(pet.x, kNoWorldPosition);
    EXPECT_EQ(pet.y, kNoWorldPosition);
}

TEST_F(LandingStepTest, TheOwnPetWalksJumpsOnceAndReportsOnlyWhenItMoved) {
    ClientPet pet;
    pet.x = 50;
    pet.y = 176;
    int reports = 0;
    for (int i = 0; i < 30; ++i) reports += MoveOwnPet(pet, map_, HeldArrows{});
    EXPECT_EQ(reports, 1);  // the first position; standing still reports nothing more
    EXPECT_FLOAT_EQ(pet.y, 176.0f);

    EXPECT_FALSE(MoveOwnPet(pet, map_, HeldArrows{false, true, true}));
    EXPECT_EQ(pet.facing, -1);
    EXPECT_LT(pet.vy, 0.0f);  // jumped
    const float rising = pet.vy;
    MoveOwnPet(pet, map_, HeldArrows{false, false, true});
    EXPECT_GT(pet.vy, rising);  // Up in the air does not jump again
    int frames = 0;
    while (pet.vy != 0.0f && frames < 200) {
        reports += MoveOwnPet(pet, map_, HeldArrows{});
        ++frames;
    }
    EXPECT_FLOAT_EQ(pet.y, 176.0f);  // landed on the tile again
    for (int i = 0; i < 120; ++i) reports += MoveOwnPet(pet, map_, HeldArrows{});
    EXPECT_EQ(reports, 2);  // the move, once its countdown ran out; nothing more while it stands
}

class WorldPetsTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();  // the welcome gives player id 7
        Deliver(LeaveFarmMessage{});
        Frame();
        ASSERT_TRUE(game_->isCurrentScreen(ScreenId::World));
    }
    void Arrive(int id, const char* name) {
        PlayerArrivesMessage arrives;
        arrives.connectionId = id;
        arrives.pet.design_.parts_[0].type_ = kPartHead;
        arrives.pet.design_.parts_[0].scale_ = 1.0f;
        arrives.name = name;
        Deliver(arrives);
    }
    void State(int id, float x, float y) {
        PlayerStateMessage state;
        state.connectionId = id;
        state.x = x;
        state.y = y;
        Deliver(state);
    }
};

TEST_F(WorldPetsTest, ArrivalsStatesAndDeparturesKeepEveryReferenceValid) {
    Arrive(7, "me");
    Arrive(3, "other");
    Frame();
    ClientSession& session = game_->session();
    ASSERT_NE(session.OwnPet(), nullptr);
    EXPECT_EQ(session.OwnPet()->name, "me");
    EXPECT_TRUE(HasNoWorldPosition(*session.OwnPet()));

    State(7, 400, 1650);
    State(3, 800, 1650);  // first position: jumps there
    State(3, std::numeric_limits<float>::quiet_NaN(), 10);
    Frame();
    EXPECT_NEAR(session.FindWorldPet(3)->x, 800.0f, 3.01f);
    State(3, 900, 1650);  // near: walks
    Frame();
    EXPECT_NEAR(session.FindWorldPet(3)->x, 803.0f, 0.01f);
    State(3, 2000, 1650);  // 360 or more away: jumps
    Frame();
    EXPECT_NEAR(session.FindWorldPet(3)->x, 2000.0f, 3.01f);

    // Select the other pet, then it is announced again (as after a rename): the selection
    // refers to the new pet by its id; when it leaves, nothing refers to it.
    session.selectedWorldPet = 3;
    Arrive(3, "renamed");
    Frame();
    ASSERT_NE(session.SelectedWorldPet(), nullptr);
    EXPECT_EQ(session.SelectedWorldPet()->name, "renamed");
    PlayerLeavesMessage leaves;
    leaves.connectionId = 3;
    Deliver(leaves);
    Frame();
    EXPECT_EQ(session.SelectedWorldPet(), nullptr);
    EXPECT_EQ(session.selectedWorldPet, -1);

    // Back to the farm and out again: the old pets are gone, the own pet comes back new.
    game_->setAtStore(true);
    Deliver(LeaveWorldMessage{});
    Frame();
    EXPECT_FALSE(game_->atStore());  // no store form of the chat panel on the farm
    Deliver(LeaveFarmMessage{});
    Frame();
    EXPECT_TRUE(session.worldPets.empty());
    EXPECT_EQ(session.OwnPet(), nullptr);
    Arrive(7, "me");
    Frame();
    EXPECT_NE(session.OwnPet(), nullptr);
}

TEST_F(WorldPetsTest, TheOwnPetWalksWithTheArrowKeysAndReportsItsPosition) {
    Arrive(7, "me");
    State(7, 400, 1650);
    Frame();
    WorldPosMessage report;
    ASSERT_TRUE(LastSent(report));  // its first position
    EXPECT_FLOAT_EQ(report.x, 400.0f);
    game_->onKey(vk::kRight, true);
    for (int i = 0; i < 105; ++i) Frame();
    game_->onKey(vk::kRight, false);
    EXPECT_NEAR(game_->session().OwnPet()->x, 715.0f, 0.01f);
    ASSERT_TRUE(LastSent(report));  // a hundred frames later, where it had walked to
    EXPECT_GT(report.x, 650.0f);
    // The view follows, 100 units ahead.
    EXPECT_NEAR(drawing_.context.View().centreX, game_->session().OwnPet()->x + 100.0f, 0.01f);
}

TEST_F(WorldPetsTest, OffScreenPetsShowAsPointersAndSelectedOnesOfferTheirButtons) {
    Arrive(7, "me");
    Arrive(3, "far");
    Arrive(4, "near");
    State(7, 400, 1650);
    State(3, 3000, 1650);
    State(4, 450, 1650);
    Frame();
    Frame();
    EXPECT_EQ(drawing_.device.DrawsOf("dat\\nebPointer.png").size(), 1u);
    const ScreenView& view = drawing_.context.View();
    const ClientPet* near = game_->session().FindWorldPet(4);
    const int x = static_cast<int>(view.ScreenX(near->x)), y = static_cast<int>(view.ScreenY(near->y));
    Frame(x, y, true);
    ASSERT_EQ(game_->session().selectedWorldPet, 4);
    Frame();
    EXPECT_NE(TextIn(2).find("Trade With"), std::string::npos);
    EXPECT_EQ(TextIn(2).find("Force From World"), std::string::npos);  // not an administrator
    Click(2 + 138 + 4 + 138 + 4 + 69, 547);  // "Trade With", the third button of the second row
    RequTradeStartMessage request;
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.targetId, 4);
}

TEST_F(WorldPetsTest, TheTradePanelOffersPotionsSendsOneAmountAndForgetsTheTradeWhenItStops) {
    Arrive(7, "me");
    State(7, 400, 1650);
    InventoryChangeMessage potions;
    potions.replace = 1;
    InventoryEntry brew;
    brew.slot = 0;
    brew.item.kind_ = 1;
    potions.entries.push_back(brew);
    Deliver(potions);
    TradeStartMessage start;
    start.partnerName = "Partner";
    Deliver(start);
    Frame();
    ASSERT_TRUE(game_->session().trade.visible);
    EXPECT_NE(TextIn(2).find("Trading with Partner"), std::string::npos);
    EXPECT_NE(TextIn(5).find("Agree To Trade"), std::string::npos);  // in the smaller slot: it fits

    // The brew into the first offer slot (170, 490).
    Frame(606, 82);
    game_->onMouseButton(true, true);
    Frame(170, 490);
    game_->onMouseButton(true, false);
    Frame();
    InvMoveMessage move;
    ASSERT_TRUE(LastSent(move));
    EXPECT_EQ(move.to, 25);

    // Three digits typed within 200 ms: one "tradeMoney" with all three.
    game_->ui().keyboardFocus = ClientGame::kTradeMoneyFieldId;
    game_->tradeMoneyField().setText("");
    for (char digit : std::string("120")) {
        Type(std::string(1, digit));
        Frame();
        clock_.Advance(40);
    }
    clock_.Advance(200);
    Frame();
    Frame();
    EXPECT_EQ(CountSent<TradeMoneyMessage>(), 1);
    TradeMoneyMessage money;
    ASSERT_TRUE(LastSent(money));
    EXPECT_EQ(money.money, 120);

    TradeStateMessage agreed;
    agreed.whose = ToInt(TradeSide::Partner);
    agreed.agreed = 1;
    Deliver(agreed);
    TradeMoneyValMessage offered;
    offered.money = 55;
    Deliver(offered);
    Frame();
    EXPECT_TRUE(game_->session().trade.partnerAgreed);
    EXPECT_NE(TextIn(2).find("$ 55"), std::string::npos);

    Deliver(TradeStopMessage{});
    Frame();
    EXPECT_FALSE(game_->session().trade.visible);
    EXPECT_EQ(game_->session().trade.partnerMoney, 0);
    game_->tradeMoneyField().setText("999");
    clock_.Advance(1000);
    Frame();
    Frame();
    EXPECT_EQ(CountSent<TradeMoneyMessage>(), 1);  // nothing is sent outside a trade
}

}  // namespace
