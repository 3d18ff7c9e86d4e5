// The file writer keeps a failed write at the front of its queue and retries it, so the
// files behind it (a name index behind its user file) are never written first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/file_writer.h"

namespace {
std::string Contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(FileWriter, AFailedWriteIsRetriedFirstAndHoldsBackTheFilesBehindIt) {
    const std::string folder = std::string(WENLOW_BINARY_DIR) + "/test-file-writer-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string user = folder + "/users/ann.usr";  // its folder is missing: the write fails
    const std::string index = folder + "/an-names.dat";
    {
        FileWriter files(std::chrono::milliseconds(20), std::chrono::milliseconds(40));
        files.Write(user, "first");
        files.Write(index, "Ann\n");
        EXPECT_FALSE(files.Flush());
        EXPECT_TRUE(files.Failing());
        files.Write(user, "newest");  // a newer text replaces the one waiting
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(std::filesystem::exists(index));  // never ahead of the user file
        std::string pending;
        ASSERT_TRUE(files.Pending(user, pending));
        EXPECT_EQ(pending, "newest");
        EXPECT_EQ(files.Queued(), 2);

        std::filesystem::create_directories(folder + "/users");
        EXPECT_TRUE(files.Flush() || files.Flush() || files.Flush());
        EXPECT_FALSE(files.Failing());
        EXPECT_GE(files.Failures(), 2);
    }
    EXPECT_EQ(Contents(user), "newest");
    EXPECT_EQ(Contents(index), "Ann\n");
    std::filesystem::remove_all(folder);
}

// Each file lies in a folder of its own that is missing until the test makes it, so the
// writer stops at the first file in its queue whose folder is missing: what gets written
// shows the order.
TEST(FileWriter, AFileWrittenLastGoesBehindTheQueueAndOneWrittenFirstAhead) {
    const std::string folder = std::string(WENLOW_BINARY_DIR) + "/test-file-writer-order-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string index = folder + "/names/an-names.dat";
    const std::string user = folder + "/users/bob.usr";
    const std::string credits = folder + "/credits/designCredits.dat";
    {
        FileWriter files(std::chrono::milliseconds(10), std::chrono::milliseconds(20));
        files.Write(index, "Ann\n");
        files.Write(user, "Bob");
        files.WriteLast(index, "Ann\nBob\n");  // an older text of the index waits ahead of Bob's file
        std::filesystem::create_directories(folder + "/names");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(std::filesystem::exists(index)) << "the index went ahead of the user file it names";

        std::filesystem::create_directories(folder + "/credits");
        // Also when the call comes while the writer is trying the user file again: that one
        // goes back behind it.
        files.WriteFirst(credits, "700 7\n");
        for (int waited = 0; waited < 5000 && !std::filesystem::exists(credits); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Contents(credits), "700 7\n") << "not written ahead of the files that wait";
        EXPECT_FALSE(std::filesystem::exists(user));

        std::filesystem::create_directories(folder + "/users");
        EXPECT_TRUE(files.Flush() || files.Flush() || files.Flush());
    }
    EXPECT_EQ(Contents(user), "Bob");
    EXPECT_EQ(Contents(index), "Ann\nBob\n");
    std::filesystem::remove_all(folder);
}
}  // namespace
