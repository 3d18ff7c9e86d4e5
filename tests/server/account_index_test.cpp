// The in-memory name index and user-id counter: they must answer exactly as the files on
// disk would, and a user id must never come back after a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/atomic_file.h"
#include "base/data_folder.h"
#include "base/name_index.h"
#include "server/account_index.h"
#include "server/file_writer.h"
#include "tests/support/whole_file.h"

namespace {
class AccountIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(WENLOW_BINARY_DIR) + "/test-account-index/" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/names");
        std::filesystem::create_directories(folder_ + "/users");
        data_ = DataFolder(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& name) const { return data_.Path(name); }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }
    std::string folder_;
    DataFolder data_;
};

TEST_F(AccountIndexTest, AnswersAsTheIndexFilesDoAndWritesThemInTheSameForm) {
    ASSERT_TRUE(WriteFileAtomically(Path("names/bi-names.dat"), "Bill\nTom\n************************************\nBilbo\n"));
    FileWriter files;
    AccountIndex index(files, data_);
    index.AddName("Ann,Lee");
    index.AddName("Lou");
    index.AddName("Bi$hop");
    files.Flush();
    EXPECT_EQ(Read("names/an-names.dat"), "Ann-Lee\n************************************\n");
    EXPECT_EQ(Read("names/bi-names.dat"), "Bill\nTom\nBi$hop\n************************************\n");
    // Every answer must match the lenient look-up over the files just written.
    for (const char* name : {"Bill", "BILL", "Bi11", "bi!!", "Bjll", "Bilbo", "Tom", "Ann Lee", "Ann_Lee", "ann-lee",
                             "Annlee", "LOU", "1ou", "Lou ", "Bishop", "BiShop", "Bi$HOP", "BiSHOP", "x", ""}) {
        EXPECT_EQ(index.IsNameFree(name), IsNameFree(name, data_.Path(""))) << name;
    }
    EXPECT_FALSE(index.IsNameFree("bi11"));
    EXPECT_TRUE(index.IsNameFree("Bilbo"));  // after the end line: not a name
}

TEST_F(AccountIndexTest, UserIdsContinueAfterACleanStopAndNeverRepeatAfterACrash) {
    ASSERT_TRUE(WriteFileAtomically(Path("UNIQUE_USER_ID.dat"), "41\n"));
    std::set<int32_t> handedOut;
    {
        FileWriter files;
        AccountIndex index(files, data_, 10);
        for (int i = 0; i < 25; ++i) EXPECT_TRUE(handedOut.insert(index.NextUserId()).second);
        EXPECT_EQ(*handedOut.begin(), 41);
        EXPECT_EQ(*handedOut.rbegin(), 65);
        index.SaveCounter();
    }
    EXPECT_EQ(Read("UNIQUE_USER_ID.dat"), "66\n");
    {
        // A run that ends without saving, as a kill would: whatever reached the disk lies
        // past every id it handed out.
        FileWriter files;
        AccountIndex index(files, data_, 10);
        int32_t last = 0;
        for (int i = 0; i < 37; ++i) {
            last = index.NextUserId();
            EXPECT_TRUE(handedOut.insert(last).second) << last;
            // The file on disk, whether or not a newer block is on its way, already lies past it.
            EXPECT_GT(std::stoi(Read("UNIQUE_USER_ID.dat")), last);
        }
        EXPECT_EQ(last, 66 + 36);
        files.Flush();
        EXPECT_GT(std::stoi(Read("UNIQUE_USER_ID.dat")), last);
    }
    FileWriter files;
    AccountIndex index(files, data_, 10);
    EXPECT_TRUE(handedOut.insert(index.NextUserId()).second);
}
}  // namespace

TEST_F(AccountIndexTest, FindsUserFilesWhateverTheCapitalsOnceTheFolderIsListed) {
    std::ofstream(Path("users/Copied In.usr")) << "x";
    std::ofstream(Path("users/plain.usr")) << "x";
    {
        FileWriter files;
        AccountIndex index(files, data_);
        EXPECT_EQ(index.FindUserFile("copied in"), Path("users/Copied In.usr"));
        EXPECT_EQ(index.FindUserFile("COPIED IN"), Path("users/Copied In.usr"));
        EXPECT_EQ(index.FindUserFile("Plain"), Path("users/plain.usr"));
        EXPECT_EQ(index.FindUserFile("newcomer"), "");
        // Files the server writes later are in lower case and found without listing again.
        std::ofstream(Path("users/newcomer.usr")) << "x";
        EXPECT_EQ(index.FindUserFile("NewComer"), Path("users/newcomer.usr"));
    }
}
