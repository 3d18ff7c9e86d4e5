// Presence and chat against the real game-server over loopback TCP.

#include <gtest/gtest.h>

#include <thread>

#include "net/message_names.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// Starting-pet file contents shared by both server setups in this file; the server in
// ConfiguredServer reuses it from outside the anonymous namespace.
const std::string kStartingPet = DesignBlock("Starter", -1);

// User file for "Boss", the only account set up in advance and the only level-1 player in these
// tests. Its money of 100 is why "/money 25" later answers 125.
std::string Admin() {
    UserFileFields account;
    account.name = "Boss";
    account.password = "pw";
    account.level = 1;
    account.userId = 900;
    account.money = 100;
    return UserFile(account);
}

// Chats other than the notices that may arrive meanwhile ("** ...").
size_t HelpLines(const std::vector<std::string>& chats) {
    // Counts the chats that do not begin with "** ". rfind with position 0 tests only the prefix,
    // and the bool adds 0 or 1. For example {"** Bob leaves", "/who - ..."} gives 1.
    size_t count = 0;
    for (const std::string& text : chats) count += text.rfind("** ", 0) != 0;
    return count;
}

// Each test gets its own server process started from three files: the starting pet, Boss's account
// and a config that raises the chat limit.
class WorldTest : public ::testing::Test {
protected:
    // An ASSERT inside SetUp stops the test before its body runs, with the server log as the
    // failure message.
    void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Log(); }

    // Logs in with password "pw", which is also how new accounts such as Alice and Bob come into
    // being. It then waits for the money message so the login sequence is over before the caller
    // sends anything. Resetting the returned pointer closes the connection.
    std::unique_ptr<TestClient> Join(const std::string& name) {
        auto client = std::make_unique<TestClient>(server_.Port());
        const Received reply = client->Login(name, "pw");
        EXPECT_EQ(reply.id, kMsgStartPlaying) << name;
        client->WaitFor(kMsgMoney);
        return client;
    }
    // Direction 1 leaves the farm using the pet in the given slot. A kMsgLeaveFarm reply is the
    // sign that the move took place.
    static void ToWorld(TestClient& client, int slot = 0) {
        client.Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = slot}));
        EXPECT_TRUE(client.WaitFor(kMsgLeaveFarm).id);
    }
    // The tests speak faster than people type: a higher chat limit than the default.
    ServerProcess server_{{{"startingPet.dat", kStartingPet},
                           {"users/boss.usr", Admin()},
                           {ServerProcess::kServerConfigFile, "chat_lines = 20\n"}}};
};

// Runs in order: a refused move, entering the world, a second arrival, position clamping, leaving,
// and a forced removal that only the administrator may issue.
TEST_F(WorldTest, MovesAnnounceReportAndWithdrawPlayers) {
    auto alice = Join("Alice");
    auto bob = Join("Bob");

    // An empty pet slot keeps the player on the farm and sends nothing.
    const size_t before = alice->Mark();
    // Slot 3 is empty for a new player. Draining for 300 ms gives the server time to answer before
    // Since checks that no kMsgLeaveFarm came.
    alice->Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 3}));
    alice->Drain(300);
    EXPECT_TRUE(alice->Since(before, kMsgLeaveFarm).empty());

    // On entering, Alice must first be told of herself, then of the entry named "Dododuz" with
    // connection id 0, followed by that entry's state at x 1800.
    ToWorld(*alice);
    const Received self = alice->WaitFor(kMsgPlayerArrives, 2000);
    ASSERT_TRUE(self.id);
    EXPECT_EQ(self.As<PlayerArrivesMessage>().connectionId, alice->ConnectionId());
    const Received dododuz = alice->WaitFor(kMsgPlayerArrives, 2000);
    ASSERT_TRUE(dododuz.id);
    EXPECT_EQ(dododuz.As<PlayerArrivesMessage>().connectionId, 0);
    EXPECT_EQ(dododuz.As<PlayerArrivesMessage>().name, "Dododuz");
    const auto dododuzState = alice->WaitFor(kMsgPlayerState).As<PlayerStateMessage>();
    EXPECT_EQ(dododuzState.connectionId, 0);
    EXPECT_EQ(dododuzState.x, 1800.0f);

    // Marks Alice's stream before Bob moves, so the count further down only sees states sent after
    // Bob's arrival.
    const size_t mark = alice->Mark();
    ToWorld(*bob);
    const Received arrives = alice->WaitFor(kMsgPlayerArrives, 2000);
    ASSERT_TRUE(arrives.id);
    EXPECT_EQ(arrives.As<PlayerArrivesMessage>().connectionId, bob->ConnectionId());
    EXPECT_EQ(arrives.As<PlayerArrivesMessage>().name, "Bob");
    const auto state = alice->WaitFor(kMsgPlayerState).As<PlayerStateMessage>();
    EXPECT_EQ(state.connectionId, bob->ConnectionId());
    EXPECT_EQ(state.y, 1150.0f);

    // A position outside the world is limited to it and reported within a second.
    bob->Send(MakeWorldPos(5000.0f, 100.0f));
    Received moved;
    // Allows up to five waits of 1.5 s, skipping states that do not yet show the clamped x. For
    // example, the announcement state sent when Bob arrived is skipped, and the state with 5000
    // clamped to 3600 and y 100 unchanged ends the loop.
    for (int i = 0; i < 5 && !moved.id; ++i) {
        const Received next = alice->WaitFor(kMsgPlayerState, 1500);
        if (next.id && next.As<PlayerStateMessage>().x == 3600.0f) moved = next;
    }
    ASSERT_TRUE(moved.id);
    EXPECT_EQ(moved.As<PlayerStateMessage>().connectionId, bob->ConnectionId());
    EXPECT_EQ(moved.As<PlayerStateMessage>().y, 100.0f);
    // The newly announced player got a second "playerState" (its entry started at -88888).
    int bobStates = 0;
    // The comparison adds 1 for each state that belongs to Bob.
    for (const Received& message : alice->Since(mark, kMsgPlayerState)) {
        bobStates += message.As<PlayerStateMessage>().connectionId == bob->ConnectionId();
    }
    EXPECT_GE(bobStates, 2);

    // Direction 0 returns Bob to the farm. He gets kMsgLeaveWorld while Alice, still in the world,
    // gets kMsgPlayerLeaves for him.
    bob->Send(Encode(FarmWorldMoveMessage{.direction = 0}));
    EXPECT_TRUE(bob->WaitFor(kMsgLeaveWorld).id);
    const Received leaves = alice->WaitFor(kMsgPlayerLeaves, 2000);
    ASSERT_TRUE(leaves.id);
    EXPECT_EQ(leaves.As<PlayerLeavesMessage>().connectionId, bob->ConnectionId());

    // The administrator sends Alice home; a level-0 player cannot.
    auto boss = Join("Boss");
    // Bob's request is drained first, so the 300 ms silence on Alice's side reflects a refusal and
    // not a slow server.
    bob->Send(Encode(ForceFromWorldMessage{.targetId = alice->ConnectionId()}));
    bob->Drain(200);
    EXPECT_FALSE(alice->WaitFor(kMsgLeaveWorld, 300).id);
    boss->Send(Encode(ForceFromWorldMessage{.targetId = alice->ConnectionId()}));
    EXPECT_TRUE(alice->WaitFor(kMsgLeaveWorld).id);
}

// Alice and Carol stay on the farm while Bob is in the world, so each chat line should reach only
// its own channel.
TEST_F(WorldTest, ChatReachesItsChannelAndRespectsListsAndFilter) {
    auto alice = Join("Alice");
    auto carol = Join("Carol");
    auto bob = Join("Bob");
    ToWorld(*bob);

    // The mark lets the check below confirm that none of Alice's farm lines reached Bob.
    const size_t bobMark = bob->Mark();
    // The expected echo shows the two characters "%^" replaced by "--". Both farm players receive
    // it.
    alice->Send(MakeChat("hello %^ there"));
    EXPECT_TRUE(alice->WaitForChat("Alice says, hello -- there").id);
    EXPECT_TRUE(carol->WaitForChat("Alice says, hello -- there").id);
    bob->Send(MakeChat("hi world"));
    EXPECT_TRUE(bob->WaitForChat("Bob says, hi world").id);
    EXPECT_FALSE(alice->WaitForChat("Bob says, hi world", 300).id);
    for (const std::string& text : bob->ChatsSince(bobMark)) EXPECT_EQ(text.find("Alice says"), std::string::npos);

    // The filtered word is masked with one dash per letter: four letters give "----".
    alice->Send(MakeChat("you shit"));
    EXPECT_TRUE(carol->WaitForChat("Alice says, you ----").id);

    // A message of more than 200 bytes, its 4-byte id included, is not spoken.
    const std::string longest(192, 'a');  // id 4 + length 4 + 192 = 200 bytes
    // 192 bytes is the longest text still spoken. With 193 bytes the message is 201 bytes and is
    // dropped.
    alice->Send(MakeChat(longest));
    EXPECT_TRUE(carol->WaitForChat("Alice says, " + longest).id);
    const std::string tooLong(193, 'b');
    alice->Send(MakeChat(tooLong));
    EXPECT_FALSE(carol->WaitForChat("Alice says, " + tooLong, 300).id);

    // Carol ignores Alice: nothing of Alice reaches her, friends' lines included.
    carol->Send(Encode(ListToggleMessage{.list = 1, .otherId = alice->ConnectionId()}));
    EXPECT_TRUE(carol->WaitForChat("** Alice is added to your ignore list.").id);
    alice->Send(Encode(ListToggleMessage{.list = 0, .otherId = carol->ConnectionId()}));
    EXPECT_TRUE(alice->WaitForChat("** Carol is added to your friend list.").id);
    // "/f" speaks only to friends, and the sender hears her own line. Carol, a friend who also
    // ignores Alice, gets neither line, and Bob is not a friend.
    alice->Send(MakeChat("unheard"));
    alice->Send(MakeChat("/f secret"));
    EXPECT_TRUE(alice->WaitForChat("Alice says to friends, secret").id);
    // Only the first silent check waits 300 ms, because by then either line would already have
    // arrived.
    EXPECT_FALSE(carol->WaitForChat("Alice says, unheard", 300).id);
    EXPECT_FALSE(carol->WaitForChat("Alice says to friends, secret", 100).id);
    EXPECT_FALSE(bob->WaitForChat("Alice says to friends, secret", 100).id);

    carol->Send(Encode(ListToggleMessage{.list = 1, .otherId = alice->ConnectionId()}));
    EXPECT_TRUE(carol->WaitForChat("** Alice is removed from your ignore list.").id);
    alice->Send(MakeChat("/f again"));
    // Once the ignore is lifted, the friend line reaches Carol but still not Bob.
    EXPECT_TRUE(carol->WaitForChat("Alice says to friends, again").id);
    EXPECT_FALSE(bob->WaitForChat("Alice says to friends, again", 200).id);

    // Waits until the server has written the farm line. That line is expected to end with Carol's
    // user id, while the world line, spoken with only Bob in the world, has nothing after its
    // channel.
    const std::string log = server_.WaitForFileWith("chatlog.txt", "^Alice^hello -- there^ farm ^");
    EXPECT_NE(log.find("^Alice^hello -- there^ farm ^" + std::to_string(carol->UserId()) + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("^Bob^hi world^ world \n"), std::string::npos) << log;
}

// Join order matters: the farm list in "/who" follows it, with Bob taken out by his move to the
// world.
TEST_F(WorldTest, SlashCommands) {
    auto boss = Join("Boss");
    auto n1 = Join("Aaaaaaaaaaaaaaaaaaaaaaa1");
    auto n2 = Join("Bbbbbbbbbbbbbbbbbbbbbbb2");
    auto n3 = Join("Ccccccccccccccccccccccc3");
    auto bob = Join("Bob");
    auto alice = Join("Alice");
    ToWorld(*bob);

    // "/who" wraps at 75 characters; the farm holds Boss and the three long names first.
    size_t mark = boss->Mark();
    boss->Send(MakeChat("/who"));
    // Wrapping example: "farm: Boss, " is 12 characters and the two long names with their
    // separator bring it to 62. Adding ", " and the third 24-character name would make 88, which
    // is over 75, so that name starts the second line.
    EXPECT_TRUE(boss->WaitForChat("farm: Boss, Aaaaaaaaaaaaaaaaaaaaaaa1, Bbbbbbbbbbbbbbbbbbbbbbb2").id);
    EXPECT_TRUE(boss->WaitForChat("Ccccccccccccccccccccccc3, Alice").id);
    boss->Send(MakeChat("/whoall"));
    EXPECT_TRUE(boss->WaitForChat("world: Bob").id);

    // Help: nine lines, eleven more for administrators; "help" runs the "h" row.
    mark = alice->Mark();
    // Waiting for the last player help line and then draining makes sure the whole list has
    // arrived before counting. Boss's 20 lines are the 9 player lines plus the 11 administrator
    // lines.
    alice->Send(MakeChat("/help"));
    alice->WaitForChat("/r <text> - replies to whoever /whispered you");
    alice->Drain(200);
    EXPECT_EQ(HelpLines(alice->ChatsSince(mark)), 9u);
    mark = boss->Mark();
    boss->Send(MakeChat("/h"));
    boss->WaitForChat("/chatlock <minutes> - keeps young players from chatting");
    EXPECT_EQ(HelpLines(boss->ChatsSince(mark)), 20u);

    // Kick range errors change nothing; a non-administrator's "/ban" does nothing.
    boss->Send(MakeChat("/kick Alice 0"));
    EXPECT_TRUE(boss->WaitForChat("ERROR: can't kick for '0' minutes.").id);
    boss->Send(MakeChat("/kick Alice 20000"));
    EXPECT_TRUE(boss->WaitForChat("ERROR: can't kick for '20000' minutes.").id);
    boss->Send(MakeChat("/kick Nobody 5"));
    EXPECT_TRUE(boss->WaitForChat("ERROR: couldn't find player 'Nobody'").id);
    mark = alice->Mark();
    // A level-0 player's "/ban" and "/money" give no reply other than notices, and no money
    // change.
    alice->Send(MakeChat("/ban Boss"));
    alice->Send(MakeChat("/money 500"));
    alice->Drain(300);
    EXPECT_EQ(HelpLines(alice->ChatsSince(mark)), 0u);
    EXPECT_TRUE(alice->Since(mark, kMsgMoney).empty());

    // Whisper and reply.
    boss->Send(MakeChat("/w Bob hi there"));
    EXPECT_TRUE(bob->WaitForChat("Boss whispers, hi there").id);
    EXPECT_TRUE(boss->WaitForChat("Boss whispers, hi there").id);
    bob->Send(MakeChat("/r thanks"));
    EXPECT_TRUE(boss->WaitForChat("Bob whispers, thanks").id);
    boss->Send(MakeChat("/wave Nobody x"));
    EXPECT_TRUE(boss->WaitForChat("ERROR: no player 'Nobody'").id);

    // Information, alerts, broadcasts, money, items.
    boss->Send(MakeChat("/info bob"));
    EXPECT_TRUE(boss->WaitForChat("INFO Bob:").id);
    // "/a" confirms to the sender and delivers a kMsgAdminMess carrying the sender and text to the
    // target.
    boss->Send(MakeChat("/a Bob Look out"));
    EXPECT_TRUE(boss->WaitForChat("Bob got message: Look out").id);
    const Received alert = bob->WaitFor(kMsgAdminMess);
    ASSERT_TRUE(alert.id);
    EXPECT_EQ(alert.As<AdminMessMessage>().sender, "Boss");
    EXPECT_EQ(alert.As<AdminMessMessage>().text, "Look out");
    // A broadcast reaches both the farm and the world.
    boss->Send(MakeChat("/b Hello all"));
    EXPECT_TRUE(alice->WaitForChat("ALERT: Hello all").id);
    EXPECT_TRUE(bob->WaitForChat("ALERT: Hello all").id);
    boss->Send(MakeChat("/money 25"));
    EXPECT_EQ(boss->WaitFor(kMsgMoney).As<MoneyMessage>().money, 125);
    // "/testfill" replaces the whole inventory with 30 entries: the first 25 have kind 1–6 and
    // grade 0–7, and the last 5 are empty.
    boss->Send(MakeChat("/testfill"));
    const Received filled = boss->WaitFor(kMsgInventoryChange);
    ASSERT_TRUE(filled.id);
    const auto items = filled.As<InventoryChangeMessage>();
    EXPECT_EQ(items.replace, 1);
    ASSERT_EQ(items.entries.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const ItemSlot& item = items.entries[static_cast<size_t>(i)].item;
        if (i < 25) {
            EXPECT_TRUE(item.kind_ >= 1 && item.kind_ <= 6 && item.grade_ >= 0 && item.grade_ <= 7) << i;
        } else {
            EXPECT_EQ(item.kind_, 0) << i;
        }
    }

    // Chat lock: a young player is not heard, an administrator is.
    boss->Send(MakeChat("/chatlock 30"));
    EXPECT_TRUE(boss->WaitForChat("CHATLOCK changed to 30").id);
    alice->Send(MakeChat("muted"));
    boss->Send(MakeChat("loud"));
    EXPECT_TRUE(alice->WaitForChat("Boss says, loud").id);
    EXPECT_FALSE(boss->WaitForChat("Alice says, muted", 300).id);
    boss->Send(MakeChat("/chatlock 0"));
    EXPECT_TRUE(boss->WaitForChat("CHATLOCK changed to 0").id);

    // Renaming a world player re-announces it to the world under the new name.
    boss->Send(MakeChat("/newname Bob Al"));
    EXPECT_TRUE(boss->WaitForChat("ERROR: 'Bob' to 'Al', new name is too short").id);
    boss->Send(MakeChat("/newname Bob Robert"));
    EXPECT_TRUE(boss->WaitForChat("'Bob' changed to 'Robert'.").id);
    bool renamed = false;
    for (int i = 0; i < 4 && !renamed; ++i) {
        const Received again = bob->WaitFor(kMsgPlayerArrives, 1500);
        if (!again.id) break;
        renamed = again.As<PlayerArrivesMessage>().name == "Robert";
    }
    EXPECT_TRUE(renamed);

    // Log-off history.
    {
        // Dave logs in and is disconnected when the scope ends. The drain gives the server time to
        // record the log-off before "/whowas".
        auto dave = Join("Dave");
    }
    boss->Drain(300);
    boss->Send(MakeChat("/whowas"));
    EXPECT_TRUE(boss->WaitForChat("--- Previous players:").id);
    const Received previous = boss->WaitFor(kMsgCchat);
    EXPECT_NE(previous.ChatText().find(" Dave 0"), std::string::npos) << previous.ChatText();

    // Kick and ban: every connection is told, the target is ordered off and refused later.
    boss->Send(MakeChat("/kick Alice 5"));
    EXPECT_TRUE(bob->WaitForChat("*** Alice is tempBanned for 5 minutes.").id);
    EXPECT_EQ(RefusalCode(alice->WaitFor(kMsgDisconnectOrder)), ToInt(DisconnectCode::TemporarilyBanned));
    boss->Send(MakeChat("/ban Ccccccccccccccccccccccc3"));
    EXPECT_TRUE(boss->WaitForChat("*** Ccccccccccccccccccccccc3 is permanently banned.").id);
    EXPECT_EQ(RefusalCode(n3->WaitFor(kMsgDisconnectOrder)), ToInt(DisconnectCode::PermanentlyBanned));
    // Closing the old connections means the fresh logins below are refused at login time by the
    // recorded bans.
    alice.reset();
    n3.reset();
    TestClient again(server_.Port());
    EXPECT_EQ(RefusalCode(again.Login("Alice", "pw")), ToInt(DisconnectCode::TemporarilyBanned));
    TestClient banned(server_.Port());
    EXPECT_EQ(RefusalCode(banned.Login("Ccccccccccccccccccccccc3", "pw")), ToInt(DisconnectCode::PermanentlyBanned));
}
}  // namespace

// The chat limit from the server's configuration file: here two lines in five seconds.
TEST(ConfiguredServer, TheConfiguredChatLimitMutesAndABadFileStopsTheStart) {
    // This server has no Boss account. Its config shows that a trailing "#" comment is accepted
    // and sets a 60-second mute.
    ServerProcess server{{{"startingPet.dat", kStartingPet},
                          {ServerProcess::kServerConfigFile, "chat_lines = 2   # a quiet server\nchat_mute_seconds = 60\n"}}};
    ASSERT_TRUE(server.Start()) << server.Log();
    TestClient alice(server.Port()), bob(server.Port());
    ASSERT_EQ(alice.Login("Alice", "pw").id, kMsgStartPlaying);
    ASSERT_EQ(bob.Login("Bob", "pw").id, kMsgStartPlaying);
    // Three lines sent back to back exceed the limit of two. The second is still heard and the
    // third is not.
    for (const char* line : {"one", "two", "three"}) alice.Send(MakeChat(line));
    EXPECT_TRUE(alice.WaitForChat("** You are sending chat too fast: muted for 60 seconds.").id);
    EXPECT_TRUE(bob.WaitForChat("Alice says, two").id);
    EXPECT_FALSE(bob.WaitForChat("Alice says, three", 300).id);
    // SIGTERM must end the server with status 0, after which its log must name the flooding
    // player.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_NE(server.Log().find("Chat flood: Alice"), std::string::npos) << server.Log();

    ServerProcess refused{{{ServerProcess::kServerConfigFile, "port = 4430\ncolour = blue\n"}}};
    EXPECT_FALSE(refused.Start());
    EXPECT_NE(refused.Log().find("server.conf:2: unknown key 'colour'"), std::string::npos) << refused.Log();
}
