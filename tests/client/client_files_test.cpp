// The client's own files: the tutorial flags and the login history, as real installations
// leave them (short, CRLF, without a final line break, cut off, damaged).

#include <gtest/gtest.h>

#include <string>

#include "client/login_history.h"
#include "client/tutorial_flags.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

// Holds one tutorial-flags file content and the flags expected at its start; every flag after that
// prefix must read as not shown.
struct FlagsCase {
    const char* what;
    std::string contents;
    std::string shownPrefix;  // the flags that must read as shown, from flag 0
};

TEST(TutorialFlagsTest, ParsesWhatInstallationsLeave) {
    // A full 200-flag file: four shown ('i') followed by 196 not shown ('a').
    const std::string all200 = std::string(4, 'i') + std::string(196, 'a');
    const FlagsCase cases[] = {
        {"four shown, rest not", all200, "iiii"},
        {"short file", "ii", "ii"},
        {"with CRLF", "iia\r\n", "ii"},
        {"leading blank line", "\r\niii", "iii"},
        {"longer than 200", std::string(250, 'i'), std::string(200, 'i')},
        {"damaged characters count as not shown", "i?i\x01i", "i"},
        {"empty", "", ""},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string flags = TutorialFlags::Parse(c.contents);
        // Whatever the input, Parse yields exactly 200 flags: short input is padded and longer
        // input is cut after 200.
        ASSERT_EQ(flags.size(), 200u);
        EXPECT_EQ(flags.substr(0, c.shownPrefix.size()), c.shownPrefix);
        // Only 'a' and 'i' may appear, so damaged or missing characters become 'a'.
        EXPECT_EQ(flags.find_first_not_of("ai"), std::string::npos);
    }
    // A damaged character takes its own position and does not shift later flags. In the CRLF cases
    // above, the line breaks take no position.
    EXPECT_EQ(TutorialFlags::Parse("i?i")[2], 'i');
    EXPECT_EQ(TutorialFlags::Parse("i?i")[1], 'a');
}

TEST(TutorialFlagsTest, WritesExactlyTwoHundredFlagsAndReadsThemBack) {
    TempFolder folder;
    TutorialFlags flags;
    // With no file in the folder, every flag reads as not shown.
    flags.read(folder.Folder().string());  // missing: all unshown
    EXPECT_FALSE(flags.shown(0));
    flags.markShown(0);
    flags.markShown(199);
    flags.markShown(200);  // out of range: ignored
    ASSERT_TRUE(flags.write(folder.Folder().string()));
    const std::string written = ReadWholeFile(folder.Path() + "tutorialState.dat");
    // Flags 0 and 199 are written as 'i' and the 198 between them as 'a', with no line break after
    // them.
    EXPECT_EQ(written, "i" + std::string(198, 'a') + "i");

    TutorialFlags again;
    again.read(folder.Folder().string());
    EXPECT_TRUE(again.shown(0));
    EXPECT_FALSE(again.shown(1));
    EXPECT_TRUE(again.shown(199));
}

// Holds one login-history file content and the name and password Parse must produce from it.
struct HistoryCase {
    const char* what;
    std::string contents;
    std::string name, password;
};

TEST(LoginHistoryTest, ReadsNameAndOldPassword) {
    // The name is the first line and the password the second. LF, CRLF and a lone CR all end a
    // line, and a missing final break still ends the field. The name keeps only ASCII letters and
    // digits and is cut to 25; the password is cut to 8.
    const HistoryCase cases[] = {
        {"as written", "tester\n\n", "tester", ""},
        {"CRLF with an old password", "tester\r\nsecret\r\n", "tester", "secret"},
        {"no final line break", "tester", "tester", ""},
        {"password without final break", "tester\nsecret", "tester", "secret"},
        {"lone CR", "tester\rsecret", "tester", "secret"},
        {"empty", "", "", ""},
        {"name too long is cut to 25", std::string(40, 'n') + "\n", std::string(25, 'n'), ""},
        {"password cut to 8", "a\n0123456789\n", "a", "01234567"},
        {"only letters and digits are kept", "te st!\xe9" "er\n", "tester", ""},
        {"a last character that is not a break stays", "abc\ndef", "abc", "def"},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LoginHistory history = LoginHistory::Parse(c.contents);
        EXPECT_EQ(history.name, c.name);
        EXPECT_EQ(history.password, c.password);
    }
}

TEST(LoginHistoryTest, MissingFileGivesEmptyFieldsAndWriteKeepsNoPassword) {
    TempFolder folder;
    const LoginHistory none = LoginHistory::Read(folder.Folder().string());
    EXPECT_TRUE(none.name.empty());
    EXPECT_TRUE(none.password.empty());

    WriteWholeFile(folder.Path() + "npHistory.dat", "old\nsecret\n");
    // Write replaces the whole file with the name and an empty password line, so the stored
    // password is dropped.
    ASSERT_TRUE(LoginHistory::Write("tester", folder.Folder().string()));
    EXPECT_EQ(ReadWholeFile(folder.Path() + "npHistory.dat"), "tester\n\n");
    // Reading the written file back gives the name and an empty password.
    const LoginHistory back = LoginHistory::Read(folder.Folder().string());
    EXPECT_EQ(back.name, "tester");
    EXPECT_EQ(back.password, "");
}

}  // namespace
