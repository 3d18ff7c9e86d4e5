/*
 * Exercises the base library's file helpers against a temporary folder: replacing a file's
 * contents atomically, creating folders, converting paths, the name index that keeps names in
 * per-key files under "names/", and counter files that hand out increasing integers. The
 * name-index tests pin the on-disk format: one name per line, then an end line of 36 asterisks,
 * with the whole file rewritten using plain newlines on each add. The counter tests check that the
 * ".dat" file holds the next value to hand out and that concurrent callers get distinct values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/counter_file.h"
#include "base/name_index.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {
// Counts only the folder's direct entries, since directory_iterator does not descend into
// subfolders. The atomic-write tests use it to check that no temporary file is left beside the
// target.
size_t FilesIn(const std::string& folder) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}
}  // namespace

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.Path() + "data.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "first\n"));
    ASSERT_TRUE(WriteFileAtomically(path, "second\n"));
    EXPECT_EQ(ReadWholeFile(path), "second\n");
    // One entry means the second write replaced the file in place and left no temporary file
    // beside it.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    // An empty body is a valid write, not a failure, and gives a zero-byte file.
    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST(AtomicFile, FailureLeavesTheOldFileUntouched) {
    TempFolder dir;
    // The parent folder is not created along the way, so a missing one makes the write return
    // false.
    EXPECT_FALSE(WriteFileAtomically(dir.Path() + "missing/data.txt", "x"));
    // A target that is a folder cannot be replaced by a file: the write fails cleanly.
    const std::string folder = dir.Path() + "taken";
    ASSERT_TRUE(EnsureFolder(folder));
    std::ofstream(folder + "/keep.txt") << "kept";
    EXPECT_FALSE(WriteFileAtomically(folder, "new"));
    EXPECT_EQ(ReadWholeFile(folder + "/keep.txt"), "kept");
    // The only entry is the "taken" folder itself.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left behind
}

TEST(AtomicFile, EnsureFolderMakesParentsAndPathsUseSlashes) {
    TempFolder dir;
    EXPECT_TRUE(EnsureFolder(dir.Path() + "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "a/b/c"));
    // ToLocalPath turns backslashes into forward slashes and keeps the rest of the path as given.
    EXPECT_EQ(ToLocalPath("names\\ab-names.dat"), "names/ab-names.dat");
}

TEST(NameIndex, Keys) {
    // NameKey takes the first two characters and lowercases them. A character that is not an ASCII
    // letter becomes 'z': digits, dots, slashes and the bytes of multibyte UTF-8 all do. A name
    // shorter than two characters is padded with 'z'. In every case shown the key is two lowercase
    // letters; for example, "7up" gives 'z' and then 'u'.
    EXPECT_EQ(NameKey("Al"), "al");
    EXPECT_EQ(NameKey("7up"), "zu");
    EXPECT_EQ(NameKey("x"), "xz");
    EXPECT_EQ(NameKey(""), "zz");
    EXPECT_EQ(NameKey("../x"), "zz");
    EXPECT_EQ(NameKey("\\/"), "zz");
    EXPECT_EQ(NameKey("\xC3\xA9t"), "zz");
    // The key comes from the cleaned name: leading spaces go, an empty name becomes "A".
    EXPECT_EQ(NameIndexPath("  Bob"), "names/bo-names.dat");
    // NameKey("") is "zz", but the cleaned empty name is "A", so its key is "a" plus a padding
    // 'z'.
    EXPECT_EQ(NameIndexPath(""), "names/az-names.dat");
    // The second argument is put in front as given, so it needs its own trailing slash.
    EXPECT_EQ(NameIndexPath("..", "srv/"), "srv/names/zz-names.dat");
}

TEST(NameIndex, AddAndLookUpLeniently) {
    TempFolder dir;
    EXPECT_TRUE(IsNameFree("Bill", dir.Path()));
    ASSERT_TRUE(AddName("Bill", dir.Path()));
    // The file holds one name per line, followed by the end line of 36 asterisks.
    EXPECT_EQ(ReadWholeFile(dir.Path() + "names/bi-names.dat"), "Bill\n************************************\n");
    EXPECT_FALSE(IsNameFree("Bill", dir.Path()));
    // Lookup ignores case, and "Bi11" also counts as taken, so matching is looser than case
    // folding alone.
    EXPECT_FALSE(IsNameFree("BILL", dir.Path()));
    EXPECT_FALSE(IsNameFree("Bi11", dir.Path()));
    EXPECT_TRUE(IsNameFree("Bjll", dir.Path()));  // another key, another file
    // "Bilbo" has the same key "bi" and so lives in the same file as "Bill", yet it is still free.
    EXPECT_TRUE(IsNameFree("Bilbo", dir.Path()));

    ASSERT_TRUE(AddName("Bilbo", dir.Path()));
    ASSERT_TRUE(AddName("Ann,Lee", dir.Path()));  // stored cleaned
    // New names go in the order they were added, before the end line, which is written again after
    // them.
    EXPECT_EQ(ReadWholeFile(dir.Path() + "names/bi-names.dat"),
              "Bill\nBilbo\n************************************\n");
    // The comma is replaced by a hyphen before the name is stored, and a lookup of "Ann Lee" then
    // finds the stored "Ann-Lee".
    EXPECT_EQ(ReadWholeFile(dir.Path() + "names/an-names.dat"), "Ann-Lee\n************************************\n");
    EXPECT_FALSE(IsNameFree("Ann Lee", dir.Path()));
}

TEST(NameIndex, ReadsWindowsLineEndsAndStopsAtTheEndLine) {
    TempFolder dir;
    ASSERT_TRUE(EnsureFolder(dir.Path() + "names"));
    std::ofstream(dir.Path() + "names/to-names.dat")
        << "Tom\r\n************************************\r\nToby\r\n";
    // Lines ending in CRLF still match.
    EXPECT_FALSE(IsNameFree("tom", dir.Path()));
    EXPECT_TRUE(IsNameFree("Toby", dir.Path()));  // after the end line: not a name
    ASSERT_TRUE(AddName("Tod", dir.Path()));
    // Adding a name rewrites the file with LF line ends and drops whatever followed the end line,
    // here "Toby".
    EXPECT_EQ(ReadWholeFile(dir.Path() + "names/to-names.dat"), "Tom\nTod\n************************************\n");
}

TEST(NameIndex, LongLinesAreCutWhenRewritten) {
    TempFolder dir;
    ASSERT_TRUE(EnsureFolder(dir.Path() + "names"));
    std::ofstream(dir.Path() + "names/lo-names.dat") << std::string(200, 'l') << "\n";
    ASSERT_TRUE(AddName("Lou", dir.Path()));
    // A stored line is cut to 127 characters when the file is rewritten, and the end line the file
    // lacked is added.
    EXPECT_EQ(ReadWholeFile(dir.Path() + "names/lo-names.dat"),
              std::string(127, 'l') + "\nLou\n************************************\n");
}

TEST(CounterFile, CountsFromOneAndPersists) {
    TempFolder dir;
    const std::string counter = dir.Path() + "UNIQUE_USER_ID";
    // With no file yet, the first value is 1. The name gets ".dat" appended, and that file then
    // holds the next value, 2.
    EXPECT_EQ(NextCounterValue(counter.c_str()), 1);
    EXPECT_EQ(ReadWholeFile(counter + ".dat"), "2\n");
    EXPECT_EQ(NextCounterValue(counter.c_str()), 2);
    std::ofstream(counter + ".dat") << "41\n";
    // A value written from outside is taken up as the next one to hand out.
    EXPECT_EQ(NextCounterValue(counter.c_str()), 41);
    EXPECT_EQ(ReadWholeFile(counter + ".dat"), "42\n");
}

TEST(CounterFile, NeverHandsOutAValueTwiceEvenWhenTheFileCannotBeWritten) {
    TempFolder dir;
    const std::string counter = dir.Path() + "UNIQUE_PETLIB_ID";
    std::ofstream(counter + ".dat") << "7\n";
    EXPECT_EQ(NextCounterValue(counter.c_str()), 7);
    // Reset the file to an older value, as a failed write would leave it.
    std::ofstream(counter + ".dat") << "7\n";
    // The file says 7 again, yet the call returns 8: a value already handed out is not handed out
    // again even when the stored value goes back.
    EXPECT_EQ(NextCounterValue(counter.c_str()), 8);
}

TEST(CounterFile, ThreadsGetDistinctValues) {
    TempFolder dir;
    const std::string counter = dir.Path() + "C";
    std::vector<int32_t> values[4];
    std::vector<std::thread> threads;
    for (auto& v : values) {
        threads.emplace_back([&counter, &v] {
            for (int i = 0; i < 25; ++i) v.push_back(NextCounterValue(counter.c_str()));
        });
    }
    for (auto& t : threads) t.join();
    std::vector<int32_t> all;
    for (auto& v : values) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // Four threads making 25 calls each must produce exactly 1 through 100, each once with no gap
    // and no repeat, and leave 101 in the file.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], static_cast<int32_t>(i + 1));
    EXPECT_EQ(ReadWholeFile(counter + ".dat"), "101\n");
}
