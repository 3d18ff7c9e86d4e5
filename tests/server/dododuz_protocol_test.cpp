// Dododuz and the Gazette in the real game-server over loopback TCP.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/message_names.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"
#include "tests/support/whole_file.h"

namespace {
// Reads a file from the source tree so that a copy can be placed in the server's folder.
std::string ReadSource(const std::string& relative) {
    return ReadWholeFile(std::string(WENLOW_SOURCE_DIR) + "/" + relative);
}

class DododuzServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Log(); }

    std::unique_ptr<TestClient> JoinWorld(const std::string& name) { return ::JoinWorld(server_.Port(), name); }

    // Files the server finds in its folder at start: the starting pet, the Markov data copied from
    // the source tree, and an administrator account Editor with password pw.
    ServerProcess server_{{{"startingPet.dat", DesignBlock("Starter", -1)},
                           {"markov-data0.dat", ReadSource("dat/server/markov-data0.dat")},
                           {"users/editor.usr", AdministratorFile("Editor", "pw", 700)}}};
};

TEST_F(DododuzServer, AnswersALineSaidNearItToEveryWorldPlayer) {
    auto near = JoinWorld("Nearby");
    auto far = JoinWorld("Faraway");
    near->Send(MakeWorldPos(1800.0f, 1500.0f));
    far->Send(MakeWorldPos(200.0f, 200.0f));
    // The marks are taken after the positions are sent, so only chat from the question onward is
    // searched.
    const size_t nearMark = near->Mark();
    const size_t farMark = far->Mark();
    near->Send(MakeChat("do you like potions and pets"));

    const std::string prefix = "Dododuz says, ";
    for (auto [client, mark] : {std::pair{near.get(), nearMark}, std::pair{far.get(), farMark}}) {
        Received answer;
        // Polls in 100 ms drains for up to five seconds; an id of 0 means no answer has come yet.
        for (int waited = 0; waited < 5000 && !answer.id; waited += 100) {
            client->Drain(100);
            for (const Received& chat : client->Since(mark, kMsgCchat)) {
                if (chat.ChatText().rfind(prefix, 0) == 0) answer = chat;
            }
        }
        ASSERT_TRUE(answer.id) << server_.Log();
        EXPECT_EQ(answer.As<CchatMessage>().channel, ToInt(ChatChannel::Spoken));  // the world channel
        // A bare prefix would mean an empty reply; the test expects words after it.
        EXPECT_GT(answer.ChatText().size(), prefix.size());
    }
}

TEST_F(DododuzServer, LinesSaidFarAwayGetNoAnswerAndTheBrainIsSavedAtShutdown) {
    auto far = JoinWorld("Faraway");
    far->Send(MakeWorldPos(200.0f, 200.0f));
    far->Send(MakeChat("hello out here"));
    far->WaitForChat("Faraway says, hello out here");
    far->Drain(500);
    // After half a second of draining, no chat seen at all on this connection may come from
    // Dododuz.
    for (const std::string& text : far->ChatsSince(0)) EXPECT_EQ(text.rfind("Dododuz says", 0), std::string::npos);
    // A SIGTERM stop is expected to exit with 0 and to leave the brain file written.
    EXPECT_EQ(server_.Stop(SIGTERM), 0);
    EXPECT_TRUE(server_.FileExists("markov-brain0.dat"));
}

TEST_F(DododuzServer, AdministratorsPostGazetteArticlesThatSurviveARestart) {
    auto editor = std::make_unique<TestClient>(server_.Port());
    ASSERT_EQ(editor->Login("Editor", "pw").id, kMsgStartPlaying);
    editor->Send(Encode(
        GazetteChangeMessage{.position = GazetteChangeMessage::kNewArticle, .number = 2, .body = "Fair today"}));
    // The page answer shows the article was handled before the server is stopped and its file
    // read.
    ASSERT_TRUE(editor->WaitFor(kMsgGazettePage).id) << server_.Log();
    EXPECT_EQ(server_.Stop(SIGTERM), 0);
    EXPECT_NE(server_.ReadFile("gazette.dat").find("Fair today"), std::string::npos);
}
}  // namespace
