/*
 * Tests the Gazette's file store and its message layer. GazetteStore keeps at most six articles,
 * newest first, writes them to a text file that ends in a line "1000", and reads such text back,
 * stopping at that line or at damage. The message functions read "requestGazette" and
 * "gazetteChange" payloads, build "gazettePage" messages from a store, and apply a change to it.
 * The helpers turn encoded messages into what a handler reads (AsReceived) and decode the pages
 * the server builds (ReadPage).
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/message_names.h"
#include "protocol/gazette_messages.h"
#include "server/gazette_messages.h"
#include "server/gazette_store.h"
#include "tests/brain/brain_temp_folder.h"

namespace {

// Binary mode, so the test sees the file's line ends byte for byte, exactly as Save wrote them.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The message a server handler is given: the payload after the id, cursor at 0; at most
// length bytes of it.
NetMessage AsReceived(const NetMessage& sent, int32_t length = -1) {
    // The first 4 bytes of an encoded message are its id, so the payload is Length() - 4 bytes; a
    // message of Length() 20 gives 16 payload bytes, unless a shorter length is asked for to cut
    // it.
    const int32_t fields = length < 0 ? sent.Length() - 4 : length;
    NetMessage received(fields);
    received.WriteBytes(sent.Data() + 4, fields);
    // Writing moved the cursor to the end; a reader must start at the first field.
    received.Seek(0);
    return received;
}

// A "gazettePage" the server built; a message of another kind fails the test.
GazettePageMessage ReadPage(const NetMessage& sent) {
    GazettePageMessage page;
    // On a failed decode the default-built page is still returned, so the checks that follow fail
    // instead of reading garbage.
    EXPECT_TRUE(DecodePayload(sent.Data(), sent.Length(), page));
    return page;
}

TEST(Gazette, SixArticlesNewestFirstAndTheFileHoldsThem) {
    BrainTempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    EXPECT_FALSE(gazette.Load());  // no file yet: an empty Gazette
    EXPECT_EQ(gazette.Count(), 0);

    // Position -1 adds an article at the front. The numbers run 1, 2, 3, 4, 0, 1, 2, so the
    // seventh article has number 2, as the file text below expects.
    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(gazette.Write(-1, i % 5, "Admin" + std::to_string(i), "12/0" + std::to_string(i) + "/26",
                                  "Story " + std::to_string(i)));
    }
    ASSERT_EQ(gazette.Count(), 6);
    EXPECT_EQ(gazette.Articles().front().body, "Story 7");
    EXPECT_EQ(gazette.Articles().back().body, "Story 2");  // the first one was pushed out
    ASSERT_TRUE(gazette.Save());

    const std::string text = ReadAll(gazette.Path());
    // The 9-byte header comes first, then the newest article: "2\n" (2) + "Admin7\n" (7) +
    // "12/07/26\n" (9) + "Story 7\n" (8) = 26 bytes.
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
    // After three adds "newest" is at position 0 and "oldest" at position 2, so writing position 2
    // replaces "oldest" with a new number, author and date.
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
    // The "1000" line ends the list, so the article after it is never read.
    gazette.LoadText("0.340000\n1\nAnn\n01/01/26\nfirst\n1000\nBob\n01/02/26\nnever read\n1000\n");
    ASSERT_EQ(gazette.Count(), 1);
    EXPECT_EQ(gazette.Articles()[0].body, "first");
    // Each LoadText replaces what was held: the damaged second article is dropped, the whole first
    // one stays, and the empty text below leaves nothing.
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
    BrainTempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    // "\n", "\r\n" and a lone "\r" each become one space, so a body always stays on one line of
    // the file.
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

TEST(GazetteMessages, RequestAnswersNewestOrEveryArticle) {
    GazetteStore gazette("unused");
    int32_t all = -1;
    NetMessage request = AsReceived(Encode(RequestGazetteMessage{.all = 1}));
    ASSERT_TRUE(ReadRequestGazette(request, all));
    EXPECT_EQ(all, 1);
    // An empty payload lacks the mode field and is refused.
    NetMessage shortRequest(0);
    EXPECT_FALSE(ReadRequestGazette(shortRequest, all));

    EXPECT_TRUE(GazettePages(gazette, 0).empty());  // an empty Gazette sends nothing
    gazette.Write(-1, 1, "Ann", "01/01/26", "older");
    gazette.Write(-1, 2, "Bob", "01/02/26", "newer");

    // Mode 0 gives only the newest article, at position 0.
    const std::vector<NetMessage> newest = GazettePages(gazette, 0);
    ASSERT_EQ(newest.size(), 1u);
    const GazettePageMessage page = ReadPage(newest[0]);
    EXPECT_EQ(page.all, 0);
    EXPECT_EQ(page.position, 0);
    EXPECT_EQ(page.number, 2);
    EXPECT_EQ(page.date, "01/02/26");
    EXPECT_EQ(page.author, "Bob");
    EXPECT_EQ(page.body, "newer");

    // Any mode other than 0 gives every article, newest first, and each page carries the mode it
    // was asked with.
    const std::vector<NetMessage> every = GazettePages(gazette, 7);
    ASSERT_EQ(every.size(), 2u);
    EXPECT_EQ(ReadPage(every[1]).position, 1);
    EXPECT_EQ(ReadPage(every[1]).body, "older");
    EXPECT_EQ(ReadPage(every[1]).all, 7);
}

TEST(GazetteMessages, ChangeWritesSavesAndAnswersEveryArticle) {
    BrainTempFolder folder;
    GazetteStore gazette(folder.Path() + "gazette.dat");
    GazetteChange change;
    NetMessage message =
        AsReceived(Encode(GazetteChangeMessage{.position = -1, .number = 3, .body = "Fair on the farm!"}));
    ASSERT_TRUE(ReadGazetteChange(message, change));
    EXPECT_EQ(change.position, -1);
    EXPECT_EQ(change.number, 3);
    EXPECT_EQ(change.body, "Fair on the farm!");

    // Position -1 adds the article, saves the file and answers with every article, marked all = 1.
    std::vector<NetMessage> pages = ApplyGazetteChange(gazette, change, "Ann", "05/06/26");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(ReadPage(pages[0]).all, 1);
    EXPECT_EQ(ReadPage(pages[0]).author, "Ann");
    EXPECT_NE(ReadAll(gazette.Path()).find("3\nAnn\n05/06/26\nFair on the farm!\n1000\n"), std::string::npos);

    // A body over 10000 bytes is cut there when read; the article keeps 2989 characters.
    NetMessage big =
        AsReceived(Encode(GazetteChangeMessage{.position = 0, .number = 1, .body = std::string(12000, 'b')}));
    ASSERT_TRUE(ReadGazetteChange(big, change));
    EXPECT_EQ(change.body.size(), 10000u);
    pages = ApplyGazetteChange(gazette, change, "Bob", "05/07/26");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].Length(), 4000);  // fits one message
    EXPECT_EQ(ReadPage(pages[0]).author, "Bob");

    // A position with no article changes nothing and answers nothing.
    change.position = 4;
    EXPECT_TRUE(ApplyGazetteChange(gazette, change, "Bob", "05/07/26").empty());

    // A message cut short is refused.
    NetMessage cut = AsReceived(Encode(GazetteChangeMessage{.position = -1, .number = 0, .body = ""}), 6);
    EXPECT_FALSE(ReadGazetteChange(cut, change));
}

}  // namespace
