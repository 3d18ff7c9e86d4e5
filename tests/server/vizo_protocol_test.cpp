// Design slots, the Rudoze Vizo and buying pets, against the real game-server over loopback:
// prices and the designer's share, the ground potions, objections over a day, saving over a
// published design, and the book file across restarts.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "model/design_messages.h"
#include "model/farm_pet.h"
#include "net/message_names.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// The largest int32_t, 2147483647. It serves as a page start past any book entry and as the
// ceiling for money, sales and prices.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Builds account fields with the password "pw" and the display name set to the login name. Level 1
// makes an administrator, as AdministratorFile does. Farm slot 0 stays empty unless a test sets
// occupiedPet afterwards.
UserFileFields Account(const std::string& name, int id, int money, std::map<int, std::pair<int, int>> items = {},
                     int level = 0) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.displayName = name;
    account.userId = id;
    account.money = money;
    account.items = std::move(items);
    account.level = level;
    return account;
}

// Lower-cases the name, so "Dana" is read from "users/dana.usr".
std::string UserPath(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "users/" + lower + ".usr";
}

// A user file whose five farm slots all hold pets.
std::string FullFarmFile(const UserFileFields& account) {
    std::string text = UserFile(account);
    const std::string empty = "-1.000000 30.000000 0.000000 0.000000 0 0 0 0\n";
    const std::string occupied = "3.000000 30.000000 0.000000 0.000000 128 128 128 0\n";
    // UserFile writes this line for each empty farm slot. Each pass replaces the first one left,
    // and the replacement does not contain the searched text, so the loop ends once all five slots
    // hold pets.
    for (size_t at; (at = text.find(empty)) != std::string::npos;) text.replace(at, empty.size(), occupied);
    return text;
}

// One book entry as the file holds it.
std::string Entry(int id, int owner, const std::string& name, int sales = 0, int flag = 0) {
    // The "sales flag" line is what the tests search for later. Entry(30, 10, "Dana", 3) writes "3
    // 0", and one sale turns it into "4 0". The last line is the same for every entry.
    return std::to_string(id) + "\n" + std::to_string(owner) + "\n1 1.000000 1.000000 1.000000 0\n" + name +
           "\n7 0 0 0 1.000000 0.000000 1.000000 0\n0\n" + std::to_string(sales) + " " + std::to_string(flag) +
           "\n2026 1 2 5 10 11 12 13\n";
}

std::string Book(const std::vector<std::string>& entries) {
    // The book opens with the version 0.340000 and closes with a lone 0. An older header such as
    // 0.330000 makes the server set the book aside.
    std::string text = "0.340000\n";
    for (const std::string& entry : entries) text += entry;
    return text + "0\n";
}

struct PageEntry {
    int32_t position = -1;
    int32_t id = 0;
    int32_t price = -1;
    int32_t flag = -1;
    int32_t owner = 0;
    std::string name;
};

// Everything before this reply has been handled: the last page of an empty range answers
// with "clearLibScreen" alone.
void Sync(TestClient& client) {
    // The ASSERT returns only from Sync when no reply comes, so the calling test carries on.
    client.Send(Encode(RequestPetLibMessage{.first = kMaxInt}));
    ASSERT_TRUE(client.WaitFor(kMsgClearLibScreen).id);
}

// Waits for the page's own "clearLibScreen" and then syncs, so all of the page's "getLibPetDef"
// entries are in the log before they are collected from mark. Positions are counted from first.
std::vector<PageEntry> Page(TestClient& client, int32_t first = 0) {
    const size_t mark = client.Mark();
    client.Send(Encode(RequestPetLibMessage{.first = first}));
    EXPECT_TRUE(client.WaitFor(kMsgClearLibScreen).id);
    Sync(client);
    std::vector<PageEntry> page;
    for (const Received& message : client.Since(mark, kMsgGetLibPetDef)) {
        const auto shown = message.As<GetLibPetDefMessage>();
        PageEntry entry;
        entry.position = shown.position;
        entry.flag = shown.objectionFlag;
        entry.id = shown.bookId;
        // The price is the one quoted to this client; a designer sees her own design at 0.
        entry.price = shown.design.price_;
        entry.owner = shown.design.owner_;
        entry.name = shown.design.name_;
        page.push_back(entry);
    }
    return page;
}

std::vector<int32_t> PageIds(TestClient& client) {
    std::vector<int32_t> ids;
    for (const PageEntry& entry : Page(client)) ids.push_back(entry.id);
    return ids;
}

// There is one id per design slot, eight in all, and -1 means that slot's design is not in the
// book.
std::vector<int32_t> BookIds(const Received& message) {
    const auto ids = message.As<GetPetLibIDsMessage>().bookIds;
    return std::vector<int32_t>(ids.begin(), ids.end());
}

// The eye's x is the only value that varies between drawings; with 235, the server moves it to 220
// on saving.
PetDesign Drawing(int16_t eyeX) {
    PetDesign design;
    ClearDesign(design);
    design.valueA_ = 3.0f;
    design.valueB_ = 42.0f;  // limited to 10
    design.offsetValue_ = 5000;  // limited to 1000
    design.parts_[0] = PetDesignPart{kPartBody, 0, 0, 0, 0, 0, 1.0f, 0.0f, 1.0f};
    design.parts_[1] = PetDesignPart{kPartEye, 0, 0, 0, eyeX, 0, 1.0f, 0.0f, 1.0f};
    design.parts_[57] = PetDesignPart{50, 0, 0, 0, 1, 1, 1.0f, 0.0f, 1.0f};  // no such part type
    return design;
}

// Uploads a design into a slot as the client does and returns the "getPetDef" answer.
Received SaveDesign(TestClient& client, int32_t slot, const PetDesign& design) {
    // The start message alone already changes the book, as saving over a published slot shows. The
    // chunks follow, and then the helper waits for "getPetDef".
    client.Send(Encode(GetStartTemplateMessage::Of(slot, design)));
    for (int32_t chunk = 0; chunk < kDesignChunkCount; ++chunk) {
        client.Send(Encode(GetMoreTemplateMessage::Of(design, slot, chunk)));
    }
    return client.WaitFor(kMsgGetPetDef);
}

// Returns INT32_MIN when no "money" message came after the mark, a value no check expects. 0
// cannot serve here because it is a real expected balance.
int32_t LastMoney(const TestClient& client, size_t since = 0) {
    const auto money = client.Since(since, kMsgMoney);
    return money.empty() ? INT32_MIN : money.back().As<MoneyMessage>().money;
}

// Unlike EnterWorld, this leaves the player on the farm, where the book can be browsed and pets
// bought.
bool LoggedIn(TestClient& client, const std::string& name) {
    if (client.Login(name, "pw").id != kMsgStartPlaying) return false;
    return client.WaitFor(kMsgMoney).id != 0;
}

// Returns the new pet and writes the farm slot it was born into through slot.
FarmPet BornPet(const Received& message, int32_t& slot) {
    const auto born = message.As<GetFarmPetMessage>();
    slot = born.slot;
    return born.pet;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline yields no empty element after the final newline, so the last element is the last
    // real line and end-relative indexes land on the friends and ignored lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(VizoProtocol, PriceAndTheDesignersShare) {
    ServerProcess server({{UserPath("Dana"), UserFile(Account("Dana", 10, 100))},
                          {UserPath("Bert"), UserFile(Account("Bert", 11, 50))},
                          {"petTemplateLibrary.dat", Book({Entry(30, 10, "Dana", 3)})}});
    ASSERT_TRUE(server.Start());
    TestClient bert(server.Port());
    ASSERT_TRUE(LoggedIn(bert, "Bert"));

    auto page = Page(bert);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].id, 30);
    EXPECT_EQ(page[0].position, 0);
    // The price is 10 plus the sales: 3 sales make 13, and 5 later make 15.
    EXPECT_EQ(page[0].price, 13);
    EXPECT_EQ(page[0].owner, 10);

    // The designer is away: the buyer pays 13 and the designer's half waits.
    size_t mark = bert.Mark();
    bert.Send(Encode(RequestNewPetMessage{.bookId = 30}));
    ASSERT_TRUE(bert.WaitFor(kMsgGetFarmPet).id);
    // 50 - 13 = 37.
    EXPECT_EQ(LastMoney(bert, mark), 37);
    // The sale reaches the catalogue file soon, not only at the next periodic save.
    EXPECT_NE(server.WaitForFileWith("petTemplateLibrary.dat", "\n4 0\n").find("\n4 0\n"), std::string::npos);

    // It is paid within the event delivery period after the designer logs in.
    TestClient dana(server.Port());
    ASSERT_TRUE(LoggedIn(dana, "Dana"));
    EXPECT_EQ(LastMoney(dana), 100);
    // The designer gets 6 of the 13, half rounded down, so her money becomes 100 + 6 = 106.
    ASSERT_TRUE(dana.WaitForChat("** Someone purchased one of your pet designs!  You made $6!", 4000).id);
    ASSERT_TRUE(dana.WaitFor(kMsgMoney).id);
    EXPECT_EQ(LastMoney(dana), 106);

    // The designer buying her own design pays nothing and is credited nothing.
    page = Page(dana);
    ASSERT_EQ(page.size(), 1u);
    // Dana's own design costs her nothing.
    EXPECT_EQ(page[0].price, 0);
    mark = dana.Mark();
    dana.Send(Encode(RequestNewPetMessage{.bookId = 30}));
    ASSERT_TRUE(dana.WaitFor(kMsgGetFarmPet).id);
    EXPECT_EQ(LastMoney(dana, mark), 106);
    dana.Drain(2600);  // longer than the event delivery period
    EXPECT_EQ(LastMoney(dana), 106);
    EXPECT_TRUE(dana.ChatsSince(mark).empty());

    // Both purchases counted as sales.
    page = Page(bert);
    ASSERT_EQ(page.size(), 1u);
    // The free purchase was counted too: 5 sales give 15.
    EXPECT_EQ(page[0].price, 15);

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    // The display name line "Dana" is followed by the money and minutes line.
    EXPECT_NE(server.ReadFile(UserPath("Dana")).find("\nDana\n106 "), std::string::npos);
    EXPECT_NE(server.ReadFile("petTemplateLibrary.dat").find("\n5 0\n"), std::string::npos);
}

TEST(VizoProtocol, PricesMoneyAndSalesNeverWrap) {
    ServerProcess server({{UserPath("Rich"), UserFile(Account("Rich", 10, kMaxInt - 2))},
                          {UserPath("Whale"), UserFile(Account("Whale", 11, kMaxInt))},
                          {UserPath("Bert"), UserFile(Account("Bert", 12, 50))},
                          {"petTemplateLibrary.dat", Book({Entry(1, 10, "Rich", 3), Entry(2, 9, "Nine", kMaxInt)})}});
    ASSERT_TRUE(server.Start());
    TestClient rich(server.Port());
    TestClient whale(server.Port());
    TestClient bert(server.Port());
    ASSERT_TRUE(LoggedIn(rich, "Rich"));
    ASSERT_TRUE(LoggedIn(whale, "Whale"));
    ASSERT_TRUE(LoggedIn(bert, "Bert"));

    bert.Send(Encode(RequestNewPetMessage{.bookId = 2}));
    // 10 + kMaxInt sales cannot be held, so the price stops at kMaxInt instead of wrapping, and
    // Bert's 50 is refused.
    EXPECT_EQ(bert.WaitFor(kMsgCantBuy).As<CantBuyMessage>().price, kMaxInt);
    bert.Send(Encode(RequestNewPetMessage{.bookId = 1}));
    ASSERT_TRUE(bert.WaitFor(kMsgGetFarmPet).id);
    ASSERT_TRUE(rich.WaitForChat("** Someone purchased one of your pet designs!  You made $6!", 4000).id);
    ASSERT_TRUE(rich.WaitFor(kMsgMoney).id);
    // kMaxInt - 2 + 6 is held at kMaxInt.
    EXPECT_EQ(LastMoney(rich), kMaxInt);

    const size_t mark = whale.Mark();
    whale.Send(Encode(RequestNewPetMessage{.bookId = 2}));
    ASSERT_TRUE(whale.WaitFor(kMsgGetFarmPet).id);
    // Whale's kMaxInt pays the kMaxInt price exactly, leaving 0.
    EXPECT_EQ(LastMoney(whale, mark), 0);
    const auto page = Page(whale);
    ASSERT_EQ(page.size(), 2u);
    // The entry just bought now leads the page.
    EXPECT_EQ(page[0].id, 2);
    EXPECT_EQ(page[0].price, kMaxInt);
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    // The sales count stays at kMaxInt rather than wrapping.
    EXPECT_NE(server.ReadFile("petTemplateLibrary.dat").find("\n2147483647 0\n"), std::string::npos);
}

TEST(VizoProtocol, RefusedPurchasesKeepMoneyAndPotions) {
    // Slots 20..24 are the ground. Both players carry two potions there, and a refused purchase
    // must not use them up.
    const std::map<int, std::pair<int, int>> ground = {{20, {3, 2}}, {22, {5, 1}}};
    ServerProcess server({{UserPath("Full"), FullFarmFile(Account("Full", 20, 50, ground))},
                          {UserPath("Poor"), UserFile(Account("Poor", 21, 12, ground))},
                          {"petTemplateLibrary.dat", Book({Entry(30, 10, "Dana", 3)})}});
    ASSERT_TRUE(server.Start());
    TestClient full(server.Port());
    TestClient poor(server.Port());
    ASSERT_TRUE(LoggedIn(full, "Full"));
    ASSERT_TRUE(LoggedIn(poor, "Poor"));

    const size_t fullMark = full.Mark();
    full.Send(Encode(RequestNewPetMessage{.bookId = 30}));  // no free farm slot
    full.Send(Encode(RequestNewPetMessage{.bookId = 31}));  // not in the book
    full.Send(Cut(Encode(RequestNewPetMessage{}), 4));    // short
    // None of the three requests is answered, and the checks below expect no message of any of
    // these kinds for them.
    Sync(full);
    const size_t poorMark = poor.Mark();
    poor.Send(Encode(RequestNewPetMessage{.bookId = 30}));
    const Received refusal = poor.WaitFor(kMsgCantBuy);
    ASSERT_TRUE(refusal.id);
    // The refusal names the price, 13, which is above Poor's 12.
    EXPECT_EQ(refusal.As<CantBuyMessage>().price, 13);
    Sync(poor);
    for (MessageId id : {kMsgMoney, kMsgInventoryChange, kMsgGetFarmPet, kMsgCantBuy}) {
        EXPECT_TRUE(full.Since(fullMark, id).empty()) << id;
    }
    EXPECT_TRUE(poor.Since(poorMark, kMsgMoney).empty());
    EXPECT_TRUE(poor.Since(poorMark, kMsgGetFarmPet).empty());

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    for (const char* name : {"Full", "Poor"}) {
        const std::string file = server.ReadFile(UserPath(name));
        // The money lines are unchanged: 50 and 12.
        EXPECT_NE(file.find(std::string("\n") + name + "\n" + (name[0] == 'F' ? "50 " : "12 ")), std::string::npos);
        const auto lines = Lines(file);
        // Items follow the designs; find the ground lines from the end: 35 items, ban time,
        // ban flag, objection time, objection count, friends, ignored.
        ASSERT_GT(lines.size(), 41u);
        // Six lines follow the 35 item lines, so slot 0 sits 41 lines from the end and slot 20
        // lies twenty lines after it.
        const size_t firstItem = lines.size() - 6 - 35;
        EXPECT_EQ(lines[firstItem + 20], "3 2 0") << name;
        EXPECT_EQ(lines[firstItem + 22], "5 1 0") << name;
    }
    // The sales stay at 3.
    EXPECT_NE(server.ReadFile("petTemplateLibrary.dat").find("\n3 0\n"), std::string::npos);  // no sale counted
}

TEST(VizoProtocol, GroundPotionsMakeThePetAndAreUsedUp) {
    // Draughts 7 and 4 give S = 13 (pattern 3); a tonic of grade 5 shifts blue by 20; a
    // cordial of grade 2 adds 3 (13 mod 7 is not 1, so it is not halved).
    const std::map<int, std::pair<int, int>> ground = {
        {20, {3, 7}}, {21, {2, 5}}, {22, {3, 4}}, {24, {4, 2}}, {3, {6, 6}}};
    UserFileFields account = Account("Mixer", 30, 40, ground);
    account.occupiedPet = true;
    ServerProcess server({{UserPath("Mixer"), UserFile(account)},
                          {"petTemplateLibrary.dat", Book({Entry(30, 10, "Dana", 0)})}});
    ASSERT_TRUE(server.Start());
    TestClient client(server.Port());
    ASSERT_TRUE(LoggedIn(client, "Mixer"));

    const size_t mark = client.Mark();
    client.Send(Encode(RequestNewPetMessage{.bookId = 30}));
    const Received born = client.WaitFor(kMsgGetFarmPet);
    ASSERT_TRUE(born.id);
    int32_t slot = -1;
    const FarmPet pet = BornPet(born, slot);
    EXPECT_EQ(slot, 1);  // slot 0 holds a pet already
    EXPECT_EQ(pet.pattern_, 3);
    EXPECT_EQ(pet.red_, 128);
    EXPECT_EQ(pet.green_, 128);
    // 128 plus the tonic's 20.
    EXPECT_EQ(pet.blue_, 148);
    EXPECT_FLOAT_EQ(pet.quality1_, 3.0f);
    EXPECT_FLOAT_EQ(pet.quality2_, 0.0f);
    EXPECT_FLOAT_EQ(pet.age_, 0.0f);
    EXPECT_FLOAT_EQ(pet.lifespan_, 30.0f);
    EXPECT_STREQ(pet.design_.name_, "Dana");
    // The price with no sales is 10, so 40 - 10 = 30.
    EXPECT_EQ(LastMoney(client, mark), 30);

    // The ground is emptied and shown so; the board keeps its potion.
    const auto changes = client.Since(mark, kMsgInventoryChange);
    ASSERT_EQ(changes.size(), 1u);
    const auto shown = changes[0].As<InventoryChangeMessage>();
    // With replace 0 only the listed slots change. All five ground slots are sent empty, even slot
    // 23, which held nothing.
    EXPECT_EQ(shown.replace, 0);
    ASSERT_EQ(shown.entries.size(), 5u);
    for (int expected = 20; expected <= 24; ++expected) {
        const InventoryEntry& entry = shown.entries[static_cast<size_t>(expected - 20)];
        EXPECT_EQ(entry.slot, expected);
        EXPECT_EQ(entry.item.kind_, 0);
    }

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const auto lines = Lines(server.ReadFile(UserPath("Mixer")));
    ASSERT_GT(lines.size(), 41u);
    const size_t firstItem = lines.size() - 6 - 35;
    // The board potion in slot 3 survives.
    EXPECT_EQ(lines[firstItem + 3], "6 6 0");
    for (int i = 20; i < 25; ++i) EXPECT_EQ(lines[firstItem + i], "0 0 0") << i;
    // The stored pet has colours 128, 128, 148 and pattern 3, as the client was shown.
    EXPECT_NE(server.ReadFile(UserPath("Mixer")).find("128 128 148 3"), std::string::npos);
}

TEST(VizoProtocol, ObjectionsAreLimitedToThreeADay) {
    ServerProcess server({{UserPath("Olga"), UserFile(Account("Olga", 40, 0))},
                          {"petTemplateLibrary.dat",
                           Book({Entry(1, 9, "A"), Entry(2, 9, "B"), Entry(3, 9, "C"), Entry(4, 9, "D"),
                                 Entry(5, 9, "E", 0, 1)})}});
    ASSERT_TRUE(server.Start());
    {
        TestClient olga(server.Port());
        ASSERT_TRUE(LoggedIn(olga, "Olga"));
        const size_t mark = olga.Mark();
        // 5 is flagged: not counted.
        for (int32_t id : {5, 1, 2, 3}) olga.Send(Encode(ObjectToTemplateMessage{.bookId = id}));
        Sync(olga);
        EXPECT_TRUE(olga.Since(mark, kMsgCantObjectMore).empty());
        olga.Send(Encode(ObjectToTemplateMessage{.bookId = 4}));
        // The fourth counted objection is refused, and entry 4 keeps flag 0.
        EXPECT_TRUE(olga.WaitFor(kMsgCantObjectMore).id);
        std::map<int32_t, int32_t> flags;
        for (const PageEntry& entry : Page(olga)) flags[entry.id] = entry.flag;
        EXPECT_EQ(flags, (std::map<int32_t, int32_t>{{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}}));
    }
    ASSERT_EQ(server.Stop(SIGTERM), 0);

    // A day and an hour later (the time of the third objection moved back 25 hours).
    auto lines = Lines(server.ReadFile(UserPath("Olga")));
    ASSERT_GT(lines.size(), 4u);
    // From the end, the last lines are the objection time, the objection count, friends and
    // ignored; the count reads 3.
    EXPECT_EQ(lines[lines.size() - 3], "3") << server.ReadFile(UserPath("Olga")) << server.Log();
    // Moving the time back 25 hours puts it more than a day ago, so the count starts again with
    // the next objection.
    lines[lines.size() - 4] = DateFromNow(-25 * 60);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    server.WriteFile(UserPath("Olga"), text);

    ASSERT_TRUE(server.Start());
    TestClient olga(server.Port());
    ASSERT_TRUE(LoggedIn(olga, "Olga"));
    const size_t mark = olga.Mark();
    olga.Send(Encode(ObjectToTemplateMessage{.bookId = 4}));
    Sync(olga);
    EXPECT_TRUE(olga.Since(mark, kMsgCantObjectMore).empty());
    const auto page = Page(olga);
    ASSERT_EQ(page.size(), 5u);
    for (const PageEntry& entry : page) EXPECT_EQ(entry.flag, 1) << entry.id;
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    // end()[-3] is the objection count line.
    EXPECT_EQ(Lines(server.ReadFile(UserPath("Olga"))).end()[-3], "1");  // the count started again
}

TEST(VizoProtocol, AdministratorsClearFlagsAndDelete) {
    ServerProcess server({{UserPath("Ada"), UserFile(Account("Ada", 50, 0, {}, 1))},
                          {UserPath("Olga"), UserFile(Account("Olga", 40, 0))},
                          {"petTemplateLibrary.dat",
                           Book({Entry(1, 9, "A", 0, 1), Entry(2, 9, "B"), Entry(3, 9, "C"), Entry(4, 9, "D"),
                                 Entry(5, 9, "E")})}});
    ASSERT_TRUE(server.Start());
    TestClient ada(server.Port());
    TestClient olga(server.Port());
    ASSERT_TRUE(LoggedIn(ada, "Ada"));
    ASSERT_TRUE(LoggedIn(olga, "Olga"));

    olga.Send(Encode(DeleteTemplateMessage{.bookId = 2}));  // not an administrator: nothing
    Sync(olga);
    const size_t mark = ada.Mark();
    // Ada's objection clears the flag on entry 1, which was already flagged, and sets it on the
    // others; none of the five is refused.
    for (int32_t id : {1, 2, 3, 4, 5}) ada.Send(Encode(ObjectToTemplateMessage{.bookId = id}));  // never limited
    ada.Send(Encode(DeleteTemplateMessage{.bookId = 3}));
    // An unknown id deletes nothing.
    ada.Send(Encode(DeleteTemplateMessage{.bookId = 99}));
    Sync(ada);
    EXPECT_TRUE(ada.Since(mark, kMsgCantObjectMore).empty());
    std::map<int32_t, int32_t> flags;
    for (const PageEntry& entry : Page(olga)) flags[entry.id] = entry.flag;
    // Entry 3 is gone and entry 1 is unflagged.
    EXPECT_EQ(flags, (std::map<int32_t, int32_t>{{1, 0}, {2, 1}, {4, 1}, {5, 1}}));

    // The deletion is written soon, not only at shutdown (with the flags as they are now).
    const std::string flagged = "B\n7 0 0 0 1.000000 0.000000 1.000000 0\n0\n0 1\n";
    const std::string saved = server.WaitForFileWith("petTemplateLibrary.dat", flagged);
    EXPECT_NE(saved.find(flagged), std::string::npos);
    // Id 3 with owner 9 no longer appears in the file.
    EXPECT_EQ(saved.find("\n3\n9\n"), std::string::npos);
    EXPECT_NE(saved.find("\n2\n9\n"), std::string::npos);
}

TEST(VizoProtocol, SavingPublishingAndSavingOverAPublishedSlot) {
    UserFileFields admin = Account("Ada", 50, 0, {}, 1);
    admin.savedDesign = true;  // slot 2 holds the design with book id 44
    ServerProcess server({{UserPath("Ada"), UserFile(admin)},
                          {UserPath("Dana"), UserFile(Account("Dana", 10, 25))},
                          {UserPath("Poor"), UserFile(Account("Poor", 12, 9))},
                          {"petTemplateLibrary.dat", Book({Entry(44, 50, "Ada"), Entry(45, 10, "Dana")})}});
    ASSERT_TRUE(server.Start());
    TestClient dana(server.Port());
    ASSERT_TRUE(LoggedIn(dana, "Dana"));

    // A saved design: the bounds rule moves the eye in, unknown parts are dropped, the header
    // values are limited, the owner and name are the saver's, the slot is not in the book.
    Received definition = SaveDesign(dana, 5, Drawing(235));
    ASSERT_TRUE(definition.id);
    EXPECT_EQ(definition.As<GetPetDefMessage>().slot, 5);
    const PetDesign saved = definition.As<GetPetDefMessage>().design;
    EXPECT_EQ(saved.parts_[1].x_, 220);
    EXPECT_EQ(saved.parts_[57].type_, 0);
    // Only the body and the eye remain.
    EXPECT_EQ(CountDesignParts(saved), 2);
    EXPECT_FLOAT_EQ(saved.valueB_, 10.0f);
    EXPECT_EQ(saved.offsetValue_, 1000);
    // 10 is Dana's user id.
    EXPECT_EQ(saved.owner_, 10);
    EXPECT_STREQ(saved.name_, "Dana");
    EXPECT_EQ(saved.slotMarker_, 5);
    Received ids = dana.WaitFor(kMsgGetPetLibIDs);
    // All eight slots read -1, so slot 5 stays unpublished until the promotion below.
    EXPECT_EQ(BookIds(ids), std::vector<int32_t>(8, -1));

    // Publishing costs 10 and puts the design at the front of the book under a new id.
    size_t mark = dana.Mark();
    // Publishing costs 10: 25 - 10 = 15.
    dana.Send(Encode(GetPetPromotionMessage{.slot = 5}));
    ids = dana.WaitFor(kMsgGetPetLibIDs);
    ASSERT_TRUE(ids.id);
    const int32_t published = ids.As<GetPetLibIDsMessage>().bookIds[5];
    EXPECT_GT(published, 0);
    EXPECT_EQ(LastMoney(dana, mark), 15);
    // The new entry goes first, ahead of 44 and 45.
    EXPECT_EQ(PageIds(dana), (std::vector<int32_t>{published, 44, 45}));
    mark = dana.Mark();
    dana.Send(Encode(GetPetPromotionMessage{.slot = 5}));  // already in the book: nothing
    Sync(dana);
    EXPECT_TRUE(dana.Since(mark, kMsgMoney).empty());
    EXPECT_TRUE(dana.Since(mark, kMsgGetPetLibIDs).empty());

    // Saving over a published slot takes the design out of the book.
    dana.Send(Encode(GetStartTemplateMessage::Of(5, Drawing(0))));
    ids = dana.WaitFor(kMsgGetPetLibIDs);
    EXPECT_EQ(ids.As<GetPetLibIDsMessage>().bookIds[5], -1);
    EXPECT_EQ(PageIds(dana), (std::vector<int32_t>{44, 45}));

    // An administrator's published design stays in the book when the slot is drawn over.
    TestClient ada(server.Port());
    ASSERT_TRUE(LoggedIn(ada, "Ada"));
    // Ada's slot 2 held book id 44. After she draws over it, her slot ids are all -1, yet 44 stays
    // on the page.
    ASSERT_TRUE(SaveDesign(ada, 2, Drawing(0)).id);
    ids = ada.WaitFor(kMsgGetPetLibIDs);
    EXPECT_EQ(BookIds(ids), std::vector<int32_t>(8, -1));
    EXPECT_EQ(PageIds(ada), (std::vector<int32_t>{44, 45}));

    TestClient poor(server.Port());
    ASSERT_TRUE(LoggedIn(poor, "Poor"));
    ASSERT_TRUE(SaveDesign(poor, 0, Drawing(0)).id);
    poor.Send(Encode(GetPetPromotionMessage{.slot = 0}));
    // Poor's 9 is below the price of 10.
    EXPECT_TRUE(poor.WaitFor(kMsgCantPay).id);

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    // The saved designs are in the user file with their slot ids.
    const std::string danaFile = server.ReadFile(UserPath("Dana"));
    // The saved file holds the book id line -1, then owner 10, then the header that starts with
    // slot marker 5 and carries the limited values 10 and 1000, then the name.
    EXPECT_NE(danaFile.find("\n-1\n10\n5 3.000000 10.000000 0.000000 1000\nDana\n"), std::string::npos);
}

TEST(VizoProtocol, BookSurvivesRestartWithIdsAndOrder) {
    ServerProcess server(std::map<std::string, std::string>{{UserPath("Dana"), UserFile(Account("Dana", 10, 100))},
                                                            {UserPath("Bert"), UserFile(Account("Bert", 11, 100))}});
    ASSERT_TRUE(server.Start());
    // There is no book file, so the first ids published are 1, 2 and 3.
    std::vector<int32_t> published;
    {
        TestClient dana(server.Port());
        ASSERT_TRUE(LoggedIn(dana, "Dana"));
        for (int32_t slot : {0, 1, 2}) {
            ASSERT_TRUE(SaveDesign(dana, slot, Drawing(static_cast<int16_t>(10 * slot))).id);
            dana.Send(Encode(GetPetPromotionMessage{.slot = slot}));
            dana.WaitFor(kMsgGetPetLibIDs);  // after the save
            const Received ids = dana.WaitFor(kMsgGetPetLibIDs);
            published.push_back(ids.As<GetPetLibIDsMessage>().bookIds[static_cast<size_t>(slot)]);
        }
        EXPECT_EQ(published, (std::vector<int32_t>{1, 2, 3}));
        // Publishing is written soon, well before the periodic save.
        EXPECT_NE(server.WaitForFileWith("petTemplateLibrary.dat", "\n3\n10\n").find("\n3\n10\n"), std::string::npos);
        TestClient bert(server.Port());
        ASSERT_TRUE(LoggedIn(bert, "Bert"));
        bert.Send(Encode(RequestNewPetMessage{.bookId = 1}));
        ASSERT_TRUE(bert.WaitFor(kMsgGetFarmPet).id);
        // Each publication went first, giving 3, 2, 1; Bert's purchase then moves 1 to the front.
        EXPECT_EQ(PageIds(bert), (std::vector<int32_t>{1, 3, 2}));
    }
    ASSERT_EQ(server.Stop(SIGTERM), 0);

    ASSERT_TRUE(server.Start());
    TestClient bert(server.Port());
    ASSERT_TRUE(LoggedIn(bert, "Bert"));
    const auto page = Page(bert);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].id, 1);
    // One sale makes id 1 cost 11; id 2 has none and costs 10.
    EXPECT_EQ(page[0].price, 11);
    EXPECT_EQ(page[1].id, 3);
    EXPECT_EQ(page[2].id, 2);
    EXPECT_EQ(page[2].price, 10);
    EXPECT_EQ(page[2].position, 2);
    // Paging: the second entry onwards, positions counted from the first asked for.
    const auto rest = Page(bert, 1);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].id, 3);
    EXPECT_EQ(rest[0].position, 0);

    // Ids go on from the counter after the restart.
    TestClient dana(server.Port());
    ASSERT_TRUE(LoggedIn(dana, "Dana"));
    ASSERT_TRUE(SaveDesign(dana, 3, Drawing(0)).id);
    dana.Send(Encode(GetPetPromotionMessage{.slot = 3}));
    dana.WaitFor(kMsgGetPetLibIDs);
    // The id counter carries on after the restart: the next id is 4, placed first.
    EXPECT_EQ(dana.WaitFor(kMsgGetPetLibIDs).As<GetPetLibIDsMessage>().bookIds[3], 4);
    EXPECT_EQ(PageIds(dana), (std::vector<int32_t>{4, 1, 3, 2}));
}

TEST(VizoProtocol, DamagedOrOlderBookStartsEmptyAndIsKept) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("\x7f\x45\x4c\x46\x02\x01\x01\0garbage\n1 2 3\n", 22), ".damaged"},
        {"0.330000\n" + Entry(8, 9, "Old") + "0\n", ".old"},
    };
    for (const auto& [text, kept] : cases) {
        SCOPED_TRACE(kept);
        ServerProcess server(std::map<std::string, std::string>{
            {UserPath("Dana"), UserFile(Account("Dana", 10, 100))}, {"petTemplateLibrary.dat", text}});
        ASSERT_TRUE(server.Start());
        TestClient dana(server.Port());
        ASSERT_TRUE(LoggedIn(dana, "Dana"));
        EXPECT_TRUE(Page(dana).empty());
        // The original is kept byte for byte under the suffix.
        EXPECT_EQ(server.ReadFile(std::string("petTemplateLibrary.dat") + kept), text);
        ASSERT_TRUE(SaveDesign(dana, 0, Drawing(0)).id);
        dana.Send(Encode(GetPetPromotionMessage{.slot = 0}));
        dana.WaitFor(kMsgGetPetLibIDs);
        // Numbering starts again at 1 in the new book.
        EXPECT_EQ(dana.WaitFor(kMsgGetPetLibIDs).As<GetPetLibIDsMessage>().bookIds[0], 1);
        ASSERT_EQ(server.Stop(SIGTERM), 0);
        // rfind at 0 tests a prefix: the rewritten book starts with the current version and entry
        // 1, owned by 10.
        EXPECT_EQ(server.ReadFile("petTemplateLibrary.dat").rfind("0.340000\n1\n10\n", 0), 0u);
    }
}

TEST(VizoProtocol, WorldPlayersMayObjectButNotBuyOrBrowse) {
    UserFileFields walking = Account("Walker", 70, 50);
    walking.occupiedPet = true;  // a pet to walk with
    ServerProcess server({{UserPath("Walker"), UserFile(walking)},
                          {UserPath("Bert"), UserFile(Account("Bert", 11, 50))},
                          {"petTemplateLibrary.dat", Book({Entry(30, 10, "Dana")})}});
    ASSERT_TRUE(server.Start());
    TestClient walker(server.Port());
    TestClient bert(server.Port());
    ASSERT_TRUE(LoggedIn(walker, "Walker"));
    ASSERT_TRUE(LoggedIn(bert, "Bert"));
    walker.Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    ASSERT_TRUE(walker.WaitFor(kMsgLeaveFarm).id);

    // Buying, browsing and publishing each draw a "disconnectOrder" with code 1 while the player
    // walks in the world.
    for (const NetMessage& request : {Encode(RequestNewPetMessage{.bookId = 30}),
                                      Encode(RequestPetLibMessage{.first = 30}),
                                      Encode(GetPetPromotionMessage{.slot = 30})}) {
        walker.Send(request);
        EXPECT_EQ(walker.WaitFor(kMsgDisconnectOrder).As<DisconnectOrderMessage>().code, 1);
    }
    // Objecting is accepted in the world, and the chat echo confirms it was handled before Bert's
    // page is read.
    walker.Send(Encode(ObjectToTemplateMessage{.bookId = 30}));
    walker.Send(MakeChat("done"));
    ASSERT_TRUE(walker.WaitForChat("Walker says, done").id);
    const auto page = Page(bert);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].flag, 1);
    // The price is 10 plus 0 sales.
    EXPECT_EQ(page[0].price, 10);  // no sale was made
}

TEST(VizoProtocol, ReleasingAPetFreesItsSlot) {
    UserFileFields account = Account("Rita", 60, 30);
    account.occupiedPet = true;
    ServerProcess server({{UserPath("Rita"), UserFile(account)},
                          {"petTemplateLibrary.dat", Book({Entry(30, 10, "Dana")})}});
    ASSERT_TRUE(server.Start());
    TestClient rita(server.Port());
    ASSERT_TRUE(LoggedIn(rita, "Rita"));
    const size_t mark = rita.Mark();
    // Only the first release of slot 0 finds a pet. The second finds it empty, slot 3 is empty,
    // and 7 and -1 lie outside the five farm slots.
    for (int32_t slot : {0, 0, 3, 7, -1}) rita.Send(Encode(ReleasePetMessage{.slot = slot}));
    Sync(rita);
    const auto released = rita.Since(mark, kMsgReleaseFarmPet);
    ASSERT_EQ(released.size(), 1u);  // only the occupied slot
    EXPECT_EQ(released[0].As<ReleaseFarmPetMessage>().slot, 0);
    rita.Send(Encode(RequestNewPetMessage{.bookId = 30}));
    int32_t slot = -1;
    BornPet(rita.WaitFor(kMsgGetFarmPet), slot);
    // The new pet takes the freed slot 0.
    EXPECT_EQ(slot, 0);
}
}  // namespace
