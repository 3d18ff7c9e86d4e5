/*
 * Tests the text helpers for data files. FormatFixed is compared with printf's %f, and
 * WriteFormatted is checked with literals and %% escapes. ReadDataLine is checked with blank and
 * CRLF lines, and FieldReader with whole numbers, floats and its sticky failure state. The locale
 * test switches LC_NUMERIC to a decimal-comma locale, and skips where none is installed.
 */
#include "model/text_fields.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <string>

#include "tests/model/text_file.h"

TEST(TextFields, FixedFormatMatchesPrintfInTheCLocale) {
    // The cases hit the sixth-decimal rounding edge (0.0000005, 0.0000015), the float 0.34f
    // widened to double, FLT_MAX's long integer part, a value that prints as all zeros, and the
    // non-finite values; 512 bytes hold the widest of these.
    const double values[] = {0.0, -0.0, 0.34f, 1.0 / 3.0, -2.5, 0.0000005, 0.0000015, 123456789.125,
                             FLT_MAX, -FLT_MAX, 1e-40, INFINITY, -INFINITY, NAN};
    for (double value : values) {
        char expected[512];
        char actual[512];
        std::snprintf(expected, sizeof expected, "%f", value);
        FormatFixed(value, actual, sizeof actual);
        EXPECT_STREQ(actual, expected) << value;
    }
}

TEST(TextFields, WriteFormattedKeepsLiteralsAndFormatsFields) {
    TextFile file;
    WriteFormatted(file.get(), "%d %f %s|100%%\n", -10, 0.34f, "name");
    EXPECT_EQ(file.Contents(), "-10 0.340000 name|100%\n");
}

TEST(TextFields, NumbersUseAPointUnderAnyLocale) {
    // The current locale name is copied into a std::string first, because the pointer setlocale
    // returns may be overwritten by the next setlocale call.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    TextFile file("0.5 2.25\n");
    WriteFormatted(file.get(), "%f\n", 1.5);
    std::fseek(file.get(), 0, SEEK_SET);
    char line[kTextLineSize];
    ReadDataLine(file.get(), line, sizeof line);
    FieldReader fields(line);
    float a = 0, b = 0;
    EXPECT_TRUE(fields.Float(a) && fields.Float(b));
    // Restored before the value checks, so the rest of the suite runs in the locale it started
    // with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 2.25f);
}

TEST(TextFields, DataLinesSkipBlankLinesAndLoseTheirLineEnds) {
    TextFile file("\n  \r\n12 3\r\n\nlast");
    char line[kTextLineSize];
    ASSERT_TRUE(ReadDataLine(file.get(), line, sizeof line));
    EXPECT_STREQ(line, "12 3");
    ASSERT_TRUE(ReadDataLine(file.get(), line, sizeof line));
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(ReadDataLine(file.get(), line, sizeof line));
    EXPECT_STREQ(line, "");
}

// A failed read leaves value at 0 and sets Failed(). A sign, surrounding blanks and INT32_MIN
// pass; 2147483648 (one past INT32_MAX), trailing letters, a decimal point or two signs fail.
TEST(TextFields, FieldReaderTakesWholeNumbersOnly) {
    struct Case {
        const char* line;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"42", true, 42},          {"  -7  ", true, -7},         {"+5", true, 5},
        {"12abc", false, 0},       {"", false, 0},               {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN}, {"1.5", false, 0},     {"+-3", false, 0},
    };
    for (const Case& c : cases) {
        FieldReader fields(c.line);
        int32_t value = 0;
        EXPECT_EQ(fields.Int(value), c.ok) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(fields.Failed(), !c.ok) << c.line;
    }
}

TEST(TextFields, FieldReaderStaysFailedAfterABadField) {
    FieldReader fields("1 x 3");
    int32_t a = 0, b = 0, c = 0;
    EXPECT_TRUE(fields.Int(a));
    EXPECT_FALSE(fields.Int(b));
    EXPECT_FALSE(fields.Int(c));
    EXPECT_EQ(c, 0);
    float f = 9.0f;
    // Once a field fails, later reads fail and leave their output alone; "nan" is accepted as a
    // float, while 1e60, beyond the float range, is rejected.
    FieldReader floats("0.340000 nan 1e60");
    EXPECT_TRUE(floats.Float(f));
    EXPECT_EQ(f, 0.34f);
    EXPECT_TRUE(floats.Float(f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_FALSE(floats.Float(f));
}
