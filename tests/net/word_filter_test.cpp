/*
 * Tests FilterWords, which rewrites text in place, and the name comparisons SameName and
 * SameNameLenient.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/word_filter.h"

namespace {
// The buffer is at least three bytes, so an empty input has room for the one-letter result "A" and
// its terminator; the extra bytes are zero.
std::string Filter(const std::string& text, int flags) {
    std::string buffer = text;
    buffer.resize(std::max<size_t>(text.size(), 2) + 1, '\0');
    FilterWords(buffer.data(), flags);
    return buffer.c_str();
}
}  // namespace

TEST(FilterWords, TableOfCases) {
    struct Case {
        const char* text;
        int flags;
        const char* expected;
    };
    // From these cases: leading spaces are removed, empty or blank text becomes "A", flag 1 turns
    // commas into '-', listed words become dashes of the same length whatever their case, % and ^
    // become '-', and tabs, {|}~ and bytes above 127 become '0'.
    const Case cases[] = {
        {"  hello", 0, "hello"},
        {"", 0, "A"},
        {"    ", 1, "A"},
        {"a,b", 1, "a-b"},
        {"a,b", 0, "a,b"},
        {"You PISS me off", 0, "You ---- me off"},
        {"I said: damned", 0, "I said: ----ed"},
        {"100%", 0, "100-"},
        {"x^y", 0, "x-y"},
        {"cocktail", 0, "----tail"},
        {"classic", 0, "classic"},
        {"you ass here", 0, "you-----here"},
        {"assist", 0, "assist"},
        {"brass", 0, "brass"},
        {"tab\there", 0, "tab0here"},
        {"{|}~", 0, "0000"},
        {"caf\xC3\xA9", 0, "caf00"},
        {"FAGgot", 0, "------"},
        {"shitshit", 0, "--------"},
        {"Zebra zz", 0, "Zebra zz"},
    };
    for (const Case& c : cases) EXPECT_EQ(Filter(c.text, c.flags), c.expected) << c.text;
}

TEST(SameName, PlainAndLenient) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
        bool lenient;
    };
    // SameName ignores only case; the lenient form also treats some digit, symbol and space swaps
    // as the same character.
    const Case cases[] = {
        {"Bill", "BILL", true, true},   {"Bill", "B1ll", false, true},     {"Ann Lee", "Ann_Lee", false, true},
        {"Ca$h", "Cash", false, true},  {"Bob", "Bobby", false, false},    {"", "", true, true},
        {"Tim!", "T1m1", false, true},  {"Bill", "Bjll", false, true},     {"Tom", "Tim", false, false},
        {"LILY", "1i1y", false, false},  // only lower-case l, i, j map
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameNameLenient(c.a, c.b), c.lenient) << c.a << " / " << c.b;
    }
}
