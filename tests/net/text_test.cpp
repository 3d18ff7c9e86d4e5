/*
 * Exercises the Text string class (copying, appending, number formatting, trimming, slicing,
 * length changes and printf-style formatting) and the C-string helpers ReadLine, CopyBounded,
 * StartsWith and NextWord.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "base/text_helpers.h"

TEST(Text, ConstructCopyAssignAppend) {
    Text empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.CStr(), "");

    Text a("hello");
    Text b(a);
    b.Append(" world");
    EXPECT_STREQ(a.CStr(), "hello");
    EXPECT_STREQ(b.CStr(), "hello world");
    EXPECT_EQ(b.Length(), 11);

    b = a;
    EXPECT_TRUE(b == "hello");
    b = b;  // same storage: no effect
    EXPECT_STREQ(b.CStr(), "hello");
    b.Append(b.CStr());  // appending its own characters
    EXPECT_STREQ(b.CStr(), "hellohello");

    // A null pointer builds an empty Text, and Assign with a count copies only that many
    // characters.
    Text n(nullptr);
    EXPECT_TRUE(n.IsEmpty());
    n.Assign("abcdef", 3);
    EXPECT_STREQ(n.CStr(), "abc");
}

TEST(Text, NumbersLeftTrimAndLength) {
    Text t("x=");
    t.AppendInt(-10);
    t.Append(",");
    // Written as an expression because the literal 2147483648 does not fit in an int; the result
    // is the smallest 32-bit int.
    t.AppendLong(-2147483647 - 1);
    EXPECT_STREQ(t.CStr(), "x=-10,-2147483648");

    Text padded("name \t\r\n");
    padded.TrimRight();
    EXPECT_STREQ(padded.CStr(), "name");
    Text blank("   ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());

    EXPECT_STREQ(Text("abcdef").Left(3).CStr(), "abc");
    // A negative count gives an empty Text, and a count past the end gives the whole text.
    EXPECT_STREQ(Text("abcdef").Left(-2).CStr(), "");
    EXPECT_STREQ(Text("abcdef").Left(99).CStr(), "abcdef");

    Text sized("abc");
    sized.SetLength(5);
    EXPECT_EQ(sized.Length(), 3);  // the new characters are zero
    sized.SetLength(2);
    EXPECT_STREQ(sized.CStr(), "ab");
}

TEST(Text, FormatGrowsPastTheFirstScratchBuffer) {
    Text t;
    // The 250-character argument pushes the output past the first buffer; the tail "|42|0.340000"
    // is 12 characters, hence 250 + 12.
    t.Format("%s|%d|%.6f", std::string(250, 'q').c_str(), 42, 0.34);
    EXPECT_EQ(t.Length(), 250 + 12);
    EXPECT_EQ(std::string(t.CStr()).substr(250), "|42|0.340000");
    Text s;
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(TextHelpers, ReadLineKeepsCarriageReturnAndHandlesEmptyAndLongLines) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("abc\r\n\n", f);
    std::fputs((std::string(3000, 'z') + "\n").c_str(), f);
    std::rewind(f);
    // A 2048-byte line holds 2047 characters plus the terminator, so the 3000-character line comes
    // back cut to 2047, and the \r of a CRLF line is kept.
    char line[2048];
    ASSERT_TRUE(ReadLine(f, line));
    EXPECT_STREQ(line, "abc\r");
    ASSERT_TRUE(ReadLine(f, line));
    EXPECT_STREQ(line, "");
    ASSERT_TRUE(ReadLine(f, line));
    EXPECT_EQ(std::string(line), std::string(2047, 'z'));
    std::fclose(f);
}

TEST(TextHelpers, CopyBoundedRespectsBothSizes) {
    struct Case {
        const char* source;
        int sourceSize;
        int destinationSize;
        const char* expected;
    };
    // Each size counts the terminator: a source size of 3 copies "he", a destination size of 4
    // gives "hel", and a destination of 1 has room for the terminator only.
    const Case cases[] = {
        {"hello", 100, 100, "hello"}, {"hello", 3, 100, "he"}, {"hello", 100, 4, "hel"},
        {"hello", 100, 1, ""},        {"", 100, 100, ""},
    };
    for (const Case& c : cases) {
        char destination[100];
        // Filled with 'x' so that a copy leaving out the terminator fails the string comparison.
        std::memset(destination, 'x', sizeof destination);
        const int count = CopyBounded(c.source, c.sourceSize, destination, c.destinationSize);
        EXPECT_STREQ(destination, c.expected) << c.source << " " << c.sourceSize << " " << c.destinationSize;
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(TextHelpers, StartsWithAndNextWord) {
    // The third argument asks for a case-sensitive match; an empty prefix matches anything, and a
    // prefix longer than the text never matches.
    EXPECT_TRUE(StartsWith("/Kick bob", "/kick", false));
    EXPECT_FALSE(StartsWith("/Kick bob", "/kick", true));
    EXPECT_FALSE(StartsWith("/ki", "/kick", false));
    EXPECT_TRUE(StartsWith("anything", "", true));

    // NextWord returns where the current word starts and moves position past that word and the
    // spaces after it. Here "/give" and two spaces put "bob" at 7, and at the end position stays
    // on the terminator.
    const char* line = "/give  bob 100";
    int position = 0;
    EXPECT_EQ(NextWord(line, position), 0);
    EXPECT_EQ(position, 7);
    EXPECT_EQ(NextWord(line, position), 7);
    EXPECT_STREQ(line + position, "100");
    NextWord(line, position);
    EXPECT_EQ(line[position], '\0');
    EXPECT_EQ(NextWord(line, position), static_cast<int>(std::strlen(line)));
}
