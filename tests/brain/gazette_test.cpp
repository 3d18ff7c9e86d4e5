#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/gazette_pages.h"
#include "server/gazette_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

TEST(Gazette, SixArticlesNewestFirstAndTheFileHoldsThem) {
    TempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    EXPECT_FALSE(gazette.Load());  // no file yet: an empty Gazette
    EXPECT_EQ(gazette.Count(), 0);

    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(gazette.Write(-1, i % 5, "Admin" + std::to_string(i), "12/0" + std::to_string(i) + "/26",
                                  "Story " + std::to_string(i)));
    }
    ASSERT_EQ(gazette.Count(), 6);
    EXPECT_EQ(gazette.Articles().front().body, "Story 7");
    EXPECT_EQ(gazette.Articles().back().body, "Story 2");  // the first one was pushed out
    ASSERT_TRUE(gazette.Save());

    const std::string text = ReadWholeFile(gazette.Path());
    EXPECT_EQ(text.substr(0, 9), "0.340000\n");
    EXPECT_EQ(text.substr(9, 26), "2\nAdmin7\n12/07/26\nStory 7\n");
    EXPECT_EQ(text.substr(text.size() - 5), "1000\n");

    GazetteStore reread(gazette.Path());
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const GazetteArticle& a = gazette.Articles()[static_cast<size_t>(i)];
        const GazetteArticle& b = reread.Articles()[static_cast<size_t>(i)];
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.author, b.author);
        EXPECT_EQ(a.date, b.date);
        EXPECT_EQ(a.body, b.body);
    }
}

TEST(Gazette, RewritingAPositionKeepsItsPlace) {
    GazetteStore gazette("unused");
    for (const char* body : {"oldest", "middle", "newest"}) gazette.Write(-1, 1, "Ann", "01/01/26", body);
    ASSERT_TRUE(gazette.Write(2, 4, "Bob", "02/03/26", "oldest, corrected"));
    ASSERT_EQ(gazette.Count(), 3);
    const GazetteArticle& article = gazette.Articles()[2];
    EXPECT_EQ(article.body, "oldest, corrected");
    EXPECT_EQ(article.author, "Bob");
    EXPECT_EQ(article.date, "02/03/26");
    EXPECT_EQ(article.number, 4);
    EXPECT_EQ(gazette.Articles()[0].body, "newest");
    // No article at position 3: nothing happens.
    EXPECT_FALSE(gazette.Write(3, 1, "Bob", "02/03/26", "lost"));
    EXPECT_EQ(gazette.Count(), 3);
}

TEST(Gazette, ReadingStopsAtNumber1000AndAtDamage) {
    GazetteStore gazette("unused");
    gazette.LoadText("0.340000\n1\nAnn\n01/01/26\nfirst\n1000\nBob\n01/02/26\nnever read\n1000\n");
    ASSERT_EQ(gazette.Count(), 1);
    EXPECT_EQ(gazette.Articles()[0].body, "first");
    gazette.LoadText("0.340000\n1\nAnn\n01/01/26\nfirst\n2\nBob\n");  // cut inside the second article
    EXPECT_EQ(gazette.Count(), 1);
    gazette.LoadText("0.340000\n1\nAnn\n01/01/26\nfirst\nnot a number\n");
    EXPECT_EQ(gazette.Count(), 1);
    gazette.LoadText("");
    EXPECT_EQ(gazette.Count(), 0);
    // Windows line ends read the same.
    gazette.LoadText("0.340000\r\n3\r\nAnn\r\n01/01/26\r\nbody\r\n1000\r\n");
    ASSERT_EQ(gazette.Count(), 1);
    EXPECT_EQ(gazette.Articles()[0].body, "body");
    EXPECT_EQ(gazette.Articles()[0].number, 3);

    // An article numbered 1000 would end the list at the next start, so it is not stored.
    EXPECT_FALSE(gazette.Write(-1, 1000, "Ann", "01/01/26", "lost at restart"));
    EXPECT_EQ(gazette.Count(), 1);
}

TEST(Gazette, LineBreaksAndLongLinesCannotShiftFields) {
    TempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    gazette.Write(-1, 2, "Ann", "01/01/26", "line one\nline two\r\nline three\rend");
    gazette.Write(-1, 3, "Bob", "01/02/26", std::string(5000, 'z'));
    EXPECT_EQ(gazette.Articles()[1].body, "line one line two line three end");
    EXPECT_EQ(gazette.Articles()[0].body.size(), static_cast<size_t>(kGazetteLineLength));
    ASSERT_TRUE(gazette.Save());

    GazetteStore reread(gazette.Path());
    reread.Load();
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Articles()[1].body, "line one line two line three end");
    EXPECT_EQ(reread.Articles()[1].author, "Ann");

    // A too-long line written by hand is cut, not split into the next fields.
    reread.LoadText("0.340000\n1\nAnn\n01/01/26\n" + std::string(4000, 'y') + "\n2\nBob\n01/02/26\nsecond\n1000\n");
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Articles()[0].body.size(), static_cast<size_t>(kGazetteLineLength));
    EXPECT_EQ(reread.Articles()[1].author, "Bob");
}

TEST(GazettePages, RequestAnswersNewestOrEveryArticle) {
    GazetteStore gazette("unused");
    EXPECT_TRUE(GazettePages(gazette, 0).empty());  // an empty Gazette sends nothing
    gazette.Write(-1, 1, "Ann", "01/01/26", "older");
    gazette.Write(-1, 2, "Bob", "01/02/26", "newer");

    const std::vector<GazettePageMessage> newest = GazettePages(gazette, 0);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].all, 0);
    EXPECT_EQ(newest[0].position, 0);
    EXPECT_EQ(newest[0].number, 2);
    EXPECT_EQ(newest[0].date, "01/02/26");
    EXPECT_EQ(newest[0].author, "Bob");
    EXPECT_EQ(newest[0].body, "newer");

    const std::vector<GazettePageMessage> every = GazettePages(gazette, 7);
    ASSERT_EQ(every.size(), 2u);
    EXPECT_EQ(every[1].position, 1);
    EXPECT_EQ(every[1].body, "older");
    EXPECT_EQ(every[1].all, 7);
}

TEST(GazettePages, ChangeWritesSavesAndAnswersEveryArticle) {
    TempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    GazetteChangeMessage change{-1, 3, "Fair on the farm!"};
    std::vector<GazettePageMessage> pages = ApplyGazetteChange(gazette, change, "Ann", "05/06/26");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].all, 1);
    EXPECT_EQ(pages[0].author, "Ann");
    EXPECT_NE(ReadWholeFile(gazette.Path()).find("3\nAnn\n05/06/26\nFair on the farm!\n1000\n"), std::string::npos);

    // A body over 10000 bytes is cut there when read; the article keeps 2989 characters.
    NetMessage big = Encode(GazetteChangeMessage{0, 1, std::string(12000, 'b')});
    big.Seek(4);
    ASSERT_TRUE(change.Read(big));
    EXPECT_EQ(change.body.size(), 10000u);
    pages = ApplyGazetteChange(gazette, change, "Bob", "05/07/26");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(Encode(pages[0]).Length(), 4000);  // fits one message
    EXPECT_EQ(pages[0].author, "Bob");

    // A position with no article changes nothing and answers nothing.
    change.position = 4;
    EXPECT_TRUE(ApplyGazetteChange(gazette, change, "Bob", "05/07/26").empty());
}

}  // namespace
