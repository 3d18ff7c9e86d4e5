#include "server/markov_brain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/c_random.h"
#include "base/hash_name.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"
#include "tests/brain/markov_reference.h"

namespace {

static_assert(HashName("plumless") == HashName("buckeroo"));

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A small seed text with sentence ends, commas after punctuation, an apostrophe word, a word
// written in two cases, and two different words with one name hash.
const char* const kSeedFixture =
    "The farm is quiet today. My pet likes the red potion, and the blue potion too!\n"
    "Do you like the farm? I like the farm a lot!, said the pet.\n"
    "Plumless pets and buckeroo pets are the same pets to the brain.\n"
    "Don't drink the green potion before the minigame; the minigame is hard.\n"
    "THE FARM IS QUIET TODAY. The world is big and the world is bright...\n";

const char* const kChatFixture[] = {
    "hello Dododuz, how is the farm today?",
    "i like the red potion",
    "the world is big",
    "buckeroo buckeroo plumless buckeroo",
    "what is a minigame ?",
    "ok",
    "the pet likes the farm. the pet likes the world.",
};

TEST(MarkovTokens, SplitsWordsPunctuationAndSeparators) {
    struct Case {
        const char* text;
        MarkovTokens kind;
        std::vector<std::string> tokens;
    };
    const std::string longLine = std::string(70, 'x') + " end";
    const Case cases[] = {
        {"Hello world.", MarkovTokens::ChatLine, {"hello", "world", "."}},
        {"Hello world .", MarkovTokens::ChatLine, {"hello", "world"}},  // a dot after a blank is lost
        {"Wow!! Really?", MarkovTokens::ChatLine, {"wow", "!!", "really", "?"}},
        {"don't STOP", MarkovTokens::ChatLine, {"don't", "stop"}},
        {"yes!, ok", MarkovTokens::ChatLine, {"yes", "!", "ok"}},
        {"yes!, ok", MarkovTokens::SeedFile, {"yes", "!,", "ok"}},  // seed punctuation runs through commas
        {"a, b", MarkovTokens::SeedFile, {"a", "b"}},               // a comma alone separates
        {"x -.'y z", MarkovTokens::ChatLine, {"x", "y", "z"}},      // the separator swallows ". and '
        {"'tis", MarkovTokens::ChatLine, {"'tis"}},
        {"", MarkovTokens::ChatLine, {}},
        {" ,;- ", MarkovTokens::ChatLine, {}},
        {longLine.c_str(), MarkovTokens::ChatLine, {std::string(63, 'x'), "end"}},
        {"caf\xc3\xa9 ok", MarkovTokens::ChatLine, {"caf", "ok"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TokenizeMarkovText(c.text, c.kind, 100), c.tokens) << c.text;

    std::string many;
    for (int i = 0; i < 150; ++i) many += "w" + std::to_string(i) + " ";
    EXPECT_EQ(TokenizeMarkovText(many, MarkovTokens::ChatLine, 100).size(), 100u);
    EXPECT_EQ(TokenizeMarkovText(many, MarkovTokens::SeedFile, 0).size(), 150u);
}

TEST(MarkovBrain, ShortLinesTeachWordsButNoTrigram) {
    MarkovBrain brain;
    brain.learnLine("hello");
    brain.learnLine("hello there");
    EXPECT_EQ(brain.WordCount(), 2u);
    EXPECT_EQ(brain.ContextCount(), 0u);
    EXPECT_EQ(brain.FindWord("hello")->forwardTotal, 0);

    // Three words: one trigram, stored forwards under the first and backwards under the last.
    brain.learnLine("hello there friend");
    ASSERT_EQ(brain.ContextCount(), 2u);
    const MarkovContext* forward = brain.FindForwardContext("hello", "there");
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(forward->successors.size(), 1u);
    EXPECT_EQ(brain.TextOf(forward->successors[0].text), "friend");
    const MarkovContext* backward = brain.FindBackwardContext("friend", "there");
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(brain.TextOf(backward->successors[0].text), "hello");
    EXPECT_EQ(brain.FindWord("hello")->forwardTotal, 1);
    EXPECT_EQ(brain.FindWord("friend")->backwardTotal, 1);
    EXPECT_EQ(brain.FindWord("there")->forwardTotal, 0);
}

TEST(MarkovBrain, BrainFileMatchesTheListStructureByteForByte) {
    MarkovBrain brain;
    ListBrain reference;
    brain.learnText(kSeedFixture);
    reference.LearnSeed(kSeedFixture);
    for (const char* line : kChatFixture) {
        brain.learnLine(line);
        reference.LearnLine(line);
    }
    const std::string text = brain.brainText();
    EXPECT_EQ(text, reference.Text());

    // The colliding words are one word, written with the text it was first seen with.
    EXPECT_EQ(brain.FindWord("buckeroo"), brain.FindWord("plumless"));
    EXPECT_NE(text.find(" plumless "), std::string::npos);

    // A larger history: the same, through hundreds of contexts.
    CRandom random(7);
    std::string line;
    for (int i = 0; i < 400; ++i) {
        line.clear();
        const int length = random.Next() % 12;
        for (int k = 0; k < length; ++k) line += "w" + std::to_string(random.Next() % 40) + (k % 5 == 4 ? ". " : " ");
        brain.learnLine(line);
        reference.LearnLine(line);
    }
    EXPECT_EQ(brain.brainText(), reference.Text());
}

TEST(MarkovBrain, SaveAndLoadRoundTrip) {
    TempFolder folder;
    const std::string path = folder.Path() + "markov-brain0.dat";
    CRandom randomA(99);
    MarkovBrain brain(&randomA);
    brain.learnText(kSeedFixture);
    for (const char* line : kChatFixture) brain.learnLine(line);
    ASSERT_TRUE(brain.saveBrain(path));
    EXPECT_EQ(ReadWholeFile(path), brain.brainText());

    CRandom randomB(99);
    MarkovBrain loaded(&randomB);
    ASSERT_TRUE(loaded.loadBrain(path));
    EXPECT_EQ(loaded.brainText(), brain.brainText());
    EXPECT_EQ(loaded.WordCount(), brain.WordCount());
    // Same brain and same random numbers: the same replies.
    for (const char* line : {"the farm", "potion please", "tell me about the world"}) {
        EXPECT_EQ(loaded.reply(line), brain.reply(line)) << line;
    }

    EXPECT_FALSE(loaded.loadBrain(folder.Path() + "missing.dat"));
    EXPECT_FALSE(brain.saveBrain(folder.Path() + "no/such/folder/brain.dat"));
}

TEST(MarkovBrain, DamagedBrainFileLoadsWhatIsWhole) {
    MarkovBrain brain;
    brain.learnText(kSeedFixture);
    const std::string text = brain.brainText();
    // Every cut keeps a prefix of the words, in order, and never more words than were saved.
    for (size_t cut = 0; cut < text.size(); cut += 7) {
        MarkovBrain partial;
        partial.loadBrainText(text.substr(0, cut));
        ASSERT_LE(partial.WordCount(), brain.WordCount());
        const std::string back = partial.brainText();
        // The words read before the damage come back unchanged.
        // (The last word read may be the one the cut went through.)
        const size_t last = back.rfind("-25\n");
        const size_t whole = last == std::string::npos || last == 0 ? std::string::npos : back.rfind("-25\n", last - 1);
        if (whole != std::string::npos) {
            EXPECT_EQ(text.compare(0, whole + 4, back, 0, whole + 4), 0) << cut;
        }
        partial.reply("the farm is quiet");
    }
    const char* const damaged[] = {
        "garbage here",
        "5 5 word 3 key -10\n",  // a successor list without its end
        "1 1 word 99999999999 key -10\n-20\n-25\n-30\n",
        "-5 1 word -20\n-25\n-30\n",
        "1 1 word 1 key 1 a -10\n-20\n-25\n1 1 word -20\n-25\n-30\n",  // a word stored twice
        "1 0 word 1 key 1 a -10\n1 key 1 b -10\n-20\n-25\n-30\n",      // a context stored twice
        "-30\n",
        "",
    };
    for (const char* text2 : damaged) {
        MarkovBrain partial;
        partial.loadBrainText(text2);
        EXPECT_LE(partial.WordCount(), 1u) << text2;
        const std::string reply = partial.reply("word key a");
        EXPECT_FALSE(reply.empty());
    }
    MarkovBrain twice;
    twice.loadBrainText(damaged[4]);
    EXPECT_EQ(twice.FindWord("word")->forwardTotal, 1);
    twice.loadBrainText(damaged[5]);
    ASSERT_NE(twice.FindForwardContext("word", "key"), nullptr);
    EXPECT_EQ(twice.TextOf(twice.FindForwardContext("word", "key")->successors[0].text), "a");
}

TEST(MarkovBrain, StartsFromBrainFileElseSeedElseEmpty) {
    TempFolder folder;
    const std::string brainPath = folder.Path() + MarkovBrainFileName(0);
    const std::string seedPath = folder.Path() + MarkovSeedFileName(0);
    EXPECT_EQ(MarkovBrainFileName(0), "markov-brain0.dat");
    EXPECT_EQ(MarkovSeedFileName(0), "markov-data0.dat");

    MarkovBrain empty;
    LoadOrBuildBrain(empty, brainPath, seedPath);
    EXPECT_EQ(empty.WordCount(), 0u);
    EXPECT_EQ(empty.reply("Hello"), "Hello...");  // learned, but nothing to walk yet

    WriteAll(seedPath, kSeedFixture);
    MarkovBrain seeded;
    LoadOrBuildBrain(seeded, brainPath, seedPath);
    MarkovBrain expected;
    expected.learnText(kSeedFixture);
    EXPECT_EQ(seeded.brainText(), expected.brainText());

    // A brain file wins over the seed; an empty one does not.
    WriteAll(brainPath, "-30\n");
    MarkovBrain fromEmptyFile;
    LoadOrBuildBrain(fromEmptyFile, brainPath, seedPath);
    EXPECT_EQ(fromEmptyFile.brainText(), expected.brainText());
    MarkovBrain small;
    small.learnLine("only these words here");
    ASSERT_TRUE(small.saveBrain(brainPath));
    MarkovBrain fromFile;
    LoadOrBuildBrain(fromFile, brainPath, seedPath);
    EXPECT_EQ(fromFile.brainText(), small.brainText());
}

TEST(MarkovBrain, KeywordIsTheLongestEntryOrTheLastFirstEntry) {
    CRandom random(3);
    MarkovBrain brain(&random);
    EXPECT_EQ(brain.pickKeyword("a bb potions"), "potions");  // 7 + r beats 2 + r
    EXPECT_EQ(brain.pickKeyword("--- ,,,"), "a");             // no entries: the array's first slot
    brain.learnLine("farm pets");
    EXPECT_EQ(brain.pickKeyword(" ; "), "farm");
    // Ties go to the first entry; equal lengths are decided by the random part only.
    int firsts = 0;
    for (int i = 0; i < 200; ++i) firsts += brain.pickKeyword("abc xyz") == "abc";
    EXPECT_GT(firsts, 100);  // first wins every tie: 6 of 9 outcomes
    EXPECT_LT(firsts, 200);
}

TEST(MarkovBrain, NeverChoosesOneWordThreeTimesInARow) {
    // Without the rule, "go" (4 of 5 counts, and the walk's random value never exceeds 4)
    // would be chosen until the word limit. With it, the third "go" is skipped for "home".
    for (uint32_t seed = 1; seed < 30; ++seed) {
        CRandom random(seed);
        MarkovBrain brain(&random);
        brain.learnLine("go go go go go go home.");
        EXPECT_EQ(brain.composeReply("go"), "Go go go go go go go home.") << seed;
    }
}

TEST(MarkovBrain, DeadEndFallsBackToARandomWordEndingInDots) {
    MarkovBrain brain;
    brain.learnLine("one two three four");
    // From "one" the walk dies after "four"; no word is well connected, so the second attempt
    // starts from "one" again and marks the dead end.
    EXPECT_EQ(brain.composeReply("one"), "One two three four...");
    // A word the brain does not know goes straight to the second attempt.
    EXPECT_EQ(brain.composeReply("zebra"), "Zebra...");

    // With a well-connected word the second attempt starts there.
    CRandom random(5);
    MarkovBrain connected(&random);
    connected.learnLine("the cat saw the cat saw the cat.");
    const std::string reply = connected.composeReply("unknown");
    EXPECT_NE(reply.find("cat"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("unknown"), std::string::npos) << reply;
}

TEST(MarkovBrain, ReplyGrowsBackwardsAndStaysWithinItsRoom) {
    MarkovBrain brain;
    brain.learnLine("little red pet drinks a potion.");
    // Backward part: the words before "pet", farthest first.
    EXPECT_EQ(brain.composeReply("pet"), "Little red pet drinks a potion.");

    // 40 words of 63 letters in one chain: the reply is cut to its room.
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += std::string(61, static_cast<char>('a' + i % 26)) + std::to_string(10 + i) + " ";
    MarkovBrain big;
    big.learnLine(line);
    const std::string start = std::string(61, 'k') + "20";
    const std::string reply = big.composeReply(start);
    EXPECT_EQ(reply.size(), static_cast<size_t>(kMarkovReplyRoom - 1));
    // Seven words before the start word, then the start word.
    EXPECT_EQ(reply.compare(0, 63, std::string(1, 'D') + std::string(60, 'd') + "13"), 0);
}

TEST(MarkovBrain, DododuzHearsStrictlyWithin400Units) {
    EXPECT_TRUE(DododuzHears(1800.0f, 1650.0f));
    EXPECT_TRUE(DododuzHears(1800.0f + 399.9f, 1650.0f));
    EXPECT_FALSE(DododuzHears(1800.0f + 400.0f, 1650.0f));
    EXPECT_FALSE(DododuzHears(1800.0f, 1650.0f - 400.0f));
    EXPECT_TRUE(DododuzHears(1800.0f + 282.0f, 1650.0f + 282.0f));
    EXPECT_FALSE(DododuzHears(1800.0f + 283.0f, 1650.0f + 283.0f));
    EXPECT_FALSE(DododuzHears(0.0f, 1150.0f));
}

}  // namespace
