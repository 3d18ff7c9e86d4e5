// Dododuz in a running server core: the real brain behind the core's chat hook.

#include "tests/brain/brain_server_fixture.h"

namespace {

using DododuzChat = BrainServer;

TEST_F(DododuzChat, EveryWorldPlayerHearsTheAnswerToALineSaidNearby) {
    LogIn({{21, "Near"}, {22, "Wanderer"}, {23, "Farmer"}});
    for (int32_t id : {21, 22}) endpoint_.Deliver(id, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    endpoint_.Deliver(21, MakeWorldPos(1850.0f, 1600.0f));
    endpoint_.Deliver(22, MakeWorldPos(1800.0f + 400.0f, 1650.0f));  // exactly 400 away: not heard
    server_->Tick();
    endpoint_.TakeSent();

    // The same seed and the same random numbers give the answer the server must send.
    CRandom expectedRandom(serverRandom_.State());
    MarkovBrain expected(&expectedRandom);
    ASSERT_TRUE(expected.learnFile(kSeedPath));
    ASSERT_EQ(expected.brainText(), brain_->brainText());
    const std::string answer = expected.reply("I love the red potion, Dododuz!");

    endpoint_.Deliver(22, MakeChat("nobody hears me out here"));
    endpoint_.Deliver(21, MakeChat("I love the red potion, Dododuz!"));
    server_->Tick();

    const std::string heard = "Dododuz says, " + answer;
    for (int32_t id : {21, 22}) {
        const std::vector<std::string> says = SaysTo(id);
        EXPECT_EQ(std::count(says.begin(), says.end(), heard), 1) << id;
        EXPECT_EQ(std::count_if(says.begin(), says.end(),
                                [](const std::string& text) { return text.rfind("Dododuz says, ", 0) == 0; }),
                  1)
            << id;
    }
    for (const std::string& text : SaysTo(23)) EXPECT_EQ(text.rfind("Dododuz says, ", 0), std::string::npos) << text;
    EXPECT_EQ(brain_->brainText(), expected.brainText());  // the far line taught nothing

    // Shutdown saves the brain, and the next start reads it back.
    const std::string learned = brain_->brainText();
    server_.reset();
    EXPECT_EQ(ReadWholeFile(Path("markov-brain0.dat")), learned);
    MarkovChatBrain restarted(folder_ + "/");
    EXPECT_EQ(restarted.Brain().brainText(), learned);
}

}  // namespace
