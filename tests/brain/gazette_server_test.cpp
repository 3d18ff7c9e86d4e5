// The Gazette's handlers in a running server core.

#include "server/gazette_handlers.h"
#include "server/server_handlers.h"
#include "tests/brain/brain_server_fixture.h"

namespace {

class FixedClock : public LogClock {
public:
    CalendarTime Now() const override { return CalendarTime{2026, 7, 4, 6, 12, 30, 0, 0}; }
};

class GazetteServer : public BrainServer {
protected:
    void SetUp() override {
        BrainServer::SetUp();
        // A Gazette handed in has no handlers yet: these run on a clock of a fixed day.
        ServerHandlers handlers(registry_, server_->Context());
        RegisterGazetteHandlers(handlers, server_->Context(), *gazette_, dayClock_);
    }

    // "gazettePage" messages sent to id: (all, position, number, date, author, body).
    std::vector<std::tuple<int32_t, int32_t, int32_t, std::string, std::string, std::string>> PagesTo(
        int32_t id) const {
        std::vector<std::tuple<int32_t, int32_t, int32_t, std::string, std::string, std::string>> pages;
        for (const Received& message : SentTo(id)) {
            if (message.id != kMsgGazettePage) continue;
            const auto page = message.As<GazettePageMessage>();
            pages.emplace_back(page.all, page.position, page.number, page.date, page.author, page.body);
        }
        return pages;
    }

    FixedClock dayClock_;
};

TEST_F(GazetteServer, AdministratorsWriteArticlesAndEveryoneReadsThem) {
    LogIn({{31, "AdminAnn"}, {32, "Reader"}});
    endpoint_.TakeSent();

    endpoint_.Deliver(31, Encode(GazetteChangeMessage{.number = 2, .body = "The fair opens today.\nBring your pets!"}));
    endpoint_.Deliver(32, Encode(GazetteChangeMessage{.number = 1, .body = "I am not allowed to write this"}));
    server_->Tick();
    auto pages = PagesTo(31);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], std::make_tuple(1, 0, 2, std::string("07/04/26"), std::string("AdminAnn"),
                                        std::string("The fair opens today. Bring your pets!")));
    EXPECT_TRUE(PagesTo(32).empty());
    EXPECT_EQ(ReadWholeFile(Path("gazette.dat")),
              "0.340000\n2\nAdminAnn\n07/04/26\nThe fair opens today. Bring your pets!\n1000\n");

    endpoint_.Deliver(31, Encode(GazetteChangeMessage{.number = 4, .body = "Second story"}));
    server_->Tick();
    endpoint_.TakeSent();
    endpoint_.Deliver(32, Encode(RequestGazetteMessage{.all = 0}));
    server_->Tick();
    pages = PagesTo(32);
    ASSERT_EQ(pages.size(), 1u);  // only the newest
    EXPECT_EQ(std::get<0>(pages[0]), 0);
    EXPECT_EQ(std::get<5>(pages[0]), "Second story");

    endpoint_.TakeSent();
    endpoint_.Deliver(32, Encode(RequestGazetteMessage{.all = 1}));
    server_->Tick();
    pages = PagesTo(32);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(std::get<1>(pages[1]), 1);
    EXPECT_EQ(std::get<2>(pages[1]), 2);

    // A connection the server does not know is told to go.
    endpoint_.TakeSent();
    endpoint_.Deliver(77, Encode(RequestGazetteMessage{.all = 1}));
    server_->Tick();
    const std::vector<Received> sent = SentTo(77);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].id, kMsgDisconnectOrder);
    EXPECT_EQ(RefusalCode(sent[0]), ToInt(DisconnectCode::NotFound));

    // The shutdown writes the file; the next start reads the same two articles.
    server_.reset();
    GazetteStore reread(Path("gazette.dat"));
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Articles()[0].body, "Second story");
}

}  // namespace
