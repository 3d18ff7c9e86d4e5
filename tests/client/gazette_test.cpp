// The Gazette in the client: the summary after the EULA, the page's six rows with their
// icons and texts, the administrators' "Edit" and "Post New Message" with the article
// upload, and the return to the screen the player came from.

#include "client/dialogs.h"
#include "client/gazette_screen.h"
#include "tests/client/client_fixture.h"

namespace {
constexpr int kYesX = 300, kYesNoY = 557;

class GazetteTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        SkipTutorial();
        Start();
        LogOn();
        Deliver(StartPlayingMessage{});
        Frame();
    }
    void Page(int32_t all, int32_t position, int32_t icon, const std::string& body) {
        GazettePageMessage page;
        page.all = all;
        page.position = position;
        page.number = icon;
        page.date = "12/15/26";
        page.author = "Ann";
        page.body = body;
        Deliver(page);
    }
    // The y of the centre of each drawn Gazette icon, by icon file.
    std::vector<std::pair<std::string, float>> IconsDrawn() {
        std::vector<std::pair<std::string, float>> icons;
        for (const RecordedDraw& draw : drawing_.device.draws) {
            if (draw.name.rfind("dat\\gazetteIcon", 0) != 0 || draw.vertices.size() < 4) continue;
            float top = draw.vertices[0].y, bottom = draw.vertices[0].y;
            for (const ScreenVertex& v : draw.vertices) {
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
            icons.emplace_back(draw.name, (top + bottom) / 2.0f);
        }
        return icons;
    }
    void OpenGazette() {
        game_->switchTo(ScreenId::Gazette);
        Frame();
    }
};

TEST_F(GazetteTest, TheEulaAsksForTheNewestArticleWhichOpensTheSummary) {
    Click(kYesX, kYesNoY);
    RequestGazetteMessage request;
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.all, 0);
    EXPECT_FALSE(game_->dialogs().isOpen()) << "no article, no summary";

    Page(0, 0, 2, "Welcome to the new season!");
    Frame();
    Frame();
    EXPECT_NE(TextIn(1).find("Welcome to the new season!"), std::string::npos) << TextIn(1);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\gazetteIcon02.png").empty());
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\gazetteBG.png").empty());
    // "more" leads to the page, which asks for every article.
    Click(271, 485);
    Frame();
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Gazette));
    EXPECT_FALSE(game_->dialogs().isOpen());
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.all, 1);
}

TEST_F(GazetteTest, ThePageShowsOnlyTheEntriesThatCameInTheirRows) {
    Click(kYesX, kYesNoY);
    OpenGazette();
    Page(1, 0, 1, "The newest");
    Page(1, 3, 4, "An older one");
    Page(1, 6, 0, "Out of range");   // ignored
    Page(1, -1, 0, "Out of range");  // ignored
    Frame();
    const auto icons = IconsDrawn();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].first, "dat\\gazetteIcon01.png");
    EXPECT_NEAR(icons[0].second, 85.0f, 1.0f);
    EXPECT_EQ(icons[1].first, "dat\\gazetteIcon04.png");
    EXPECT_NEAR(icons[1].second, 325.0f, 1.0f);
    EXPECT_NE(TextIn(1).find("The newest"), std::string::npos);
    EXPECT_NE(TextIn(1).find("An older one"), std::string::npos);
    EXPECT_EQ(TextIn(1).find("Out of range"), std::string::npos);
    // Not an administrator: neither "Edit" nor "Post New Message".
    EXPECT_EQ(TextIn(1).find("Edit"), std::string::npos);
    EXPECT_EQ(TextIn(2).find("Post New Message"), std::string::npos);
    // The entries stay for the run, across a log-out.
    game_->disconnect();
    EXPECT_EQ(game_->gazette()[3].body, "An older one");
}

TEST_F(GazetteTest, AnAdministratorEditsAnArticleAndPostsANewOne) {
    Click(kYesX, kYesNoY);
    game_->session().adminLevel = 1;
    OpenGazette();
    Page(1, 3, 4, "Fix me");
    Frame();
    EXPECT_NE(TextIn(2).find("Post New Message"), std::string::npos);
    Click(775, 80 + 80 * 3 + 10);  // "Edit" of the fourth row
    Frame();
    EXPECT_NE(TextIn(3).find("Edit article 4"), std::string::npos) << TextIn(3);
    EXPECT_EQ(game_->articleField().text, "Fix me");
    Click(250 + 70 * 2, 180);  // icon 2
    Click(300, 417);           // Send
    GazetteChangeMessage change;
    ASSERT_TRUE(LastSent(change));
    EXPECT_EQ(change.position, 3);
    EXPECT_EQ(change.number, 2);
    EXPECT_EQ(change.body, "Fix me");
    EXPECT_FALSE(game_->dialogs().isOpen());

    Click(500, 25);  // Post New Message
    Frame();
    EXPECT_NE(TextIn(3).find("Post a new article to the Gazette"), std::string::npos);
    EXPECT_EQ(game_->articleField().text, "");
    game_->articleField().setText("Fair on Sunday");
    Click(300, 417);
    ASSERT_TRUE(LastSent(change));
    EXPECT_EQ(change.position, -1);
    EXPECT_EQ(change.number, 0);
    EXPECT_EQ(change.body, "Fair on Sunday");
}

TEST_F(GazetteTest, TheReturnButtonGoesBackToTheFarmOrTheWorld) {
    Click(kYesX, kYesNoY);
    OpenGazette();
    Click(740, 573);
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::Farm));
    Deliver(LeaveFarmMessage{});
    Frame();
    ASSERT_TRUE(game_->isCurrentScreen(ScreenId::World));
    OpenGazette();
    Click(740, 573);
    EXPECT_TRUE(game_->isCurrentScreen(ScreenId::World));
}
}  // namespace
