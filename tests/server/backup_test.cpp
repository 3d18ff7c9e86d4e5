// Backups of a data folder: which files go in, the archives' names and how many are kept,
// the file writer's view laid over the disk, and backups taken while the game thread keeps
// saving pairs of files that must always match.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <sstream>

#include "server/backup_service.h"

namespace fs = std::filesystem;

namespace {
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(WENLOW_BINARY_DIR) + "/test-backup-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ + "/users");
        fs::create_directories(folder_ + "/names");
        fs::create_directories(folder_ + "/log");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Put(const std::string& relative, const std::string& text) const {
        std::ofstream(folder_ + "/" + relative, std::ios::binary) << text;
    }
    std::string Backups() const { return folder_ + "/" + kBackupFolder; }

    // Every file of an archive by its path.
    static std::map<std::string, std::string> ReadArchive(const std::string& path) {
        std::map<std::string, std::string> files;
        archive* in = archive_read_new();
        archive_read_support_filter_gzip(in);
        archive_read_support_format_tar(in);
        EXPECT_EQ(archive_read_open_filename(in, path.c_str(), 1 << 16), ARCHIVE_OK) << path;
        archive_entry* entry = nullptr;
        while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
            std::string text(static_cast<size_t>(archive_entry_size(entry)), '\0');
            if (!text.empty()) archive_read_data(in, text.data(), text.size());
            files[archive_entry_pathname(entry)] = text;
        }
        archive_read_free(in);
        return files;
    }

    std::string folder_;
};

TEST(BackupFiles, TheAccountsTheFolderAndTheTotalsGoInButNotLogsLocksOrTemporaries) {
    const std::pair<const char*, bool> cases[] = {
        {"UNIQUE_USER_ID.dat", true},       {"petTemplateLibrary.dat", true},
        {"gazette.dat", true},              {"markov-brain0.dat", true},
        {"users/joe.usr", true},            {"names/jo-names.dat", true},
        {"log/totals.txt", true},           {"log/playersLoggedOn-5.dat", false},
        {"server.lock", false},             {"server.log", false},
        {"chatlog.txt", false},             {"designCredits.dat", true},
        {"users/joe.usr.tmp12-3", false},   {"backups/wenlow-2026-01-01-000000.tar.gz", false},
        {"users/deeper/x.usr", false},      {"dat/worldmap.txt", false},
    };
    for (const auto& [path, wanted] : cases) EXPECT_EQ(IsBackedUpFile(path), wanted) << path;
}

TEST(BackupFiles, ArchiveNamesSortAsTakenAndPruningKeepsTheNewest) {
    EXPECT_TRUE(IsBackupArchiveName(BackupArchiveName(std::time(nullptr))));
    for (const char* name : {"wenlow-2026-01-01-00000.tar.gz", "wenlow-2026-01-01-000000.tar", "notes.txt",
                             "wenlow-2026-01-01-000000-.tar.gz", "wenlow-2026-01-01-000000.tar.gz.part"}) {
        EXPECT_FALSE(IsBackupArchiveName(name)) << name;
    }
    const std::string folder = std::string(WENLOW_BINARY_DIR) + "/test-backup-names-" + std::to_string(getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"wenlow-2026-03-01-120000-2.tar.gz", "wenlow-2026-03-01-120000.tar.gz",
                             "wenlow-2026-02-28-235959.tar.gz", "wenlow-2026-03-01-120000-10.tar.gz", "keep-me.txt"}) {
        std::ofstream(folder + "/" + name) << "x";
    }
    EXPECT_EQ(ListBackupArchives(folder),
              (std::vector<std::string>{"wenlow-2026-02-28-235959.tar.gz", "wenlow-2026-03-01-120000.tar.gz",
                                        "wenlow-2026-03-01-120000-2.tar.gz", "wenlow-2026-03-01-120000-10.tar.gz"}));
    EXPECT_EQ(PruneBackupArchives(folder, 2), 2);
    EXPECT_EQ(ListBackupArchives(folder),
              (std::vector<std::string>{"wenlow-2026-03-01-120000-2.tar.gz", "wenlow-2026-03-01-120000-10.tar.gz"}));
    EXPECT_TRUE(fs::exists(folder + "/keep-me.txt"));
    fs::remove_all(folder);
}

TEST_F(BackupTest, QueuedTextsAndRemovalsAreLaidOverTheDisk) {
    Put("users/ann.usr", "ann on disk");
    Put("users/Bob.usr", "old bob");
    Put("UNIQUE_USER_ID.dat", "7");
    Put("server.lock", "123");
    FileWriter::QueuedView queued;
    queued.texts[folder_ + "/users/ann.usr"] = "ann queued";
    queued.texts[folder_ + "/users/bob.usr"] = "new bob";
    queued.texts["/elsewhere/users/x.usr"] = "not ours";
    queued.removals.push_back(folder_ + "/users/Bob.usr");
    std::map<std::string, std::string> got;
    for (BackupFile& file : CollectBackupFiles(folder_, queued)) got[file.path] = file.contents;
    EXPECT_EQ(got, (std::map<std::string, std::string>{
                       {"UNIQUE_USER_ID.dat", "7"}, {"users/ann.usr", "ann queued"}, {"users/bob.usr", "new bob"}}));

    const std::string name = TakeBackup(folder_, 5, 1767225600);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(ReadArchive(Backups() + "/" + name).at("users/Bob.usr"), "old bob");
    EXPECT_FALSE(fs::exists(Backups() + "/" + name + ".part"));
    // A second backup within the same second gets a name of its own.
    const std::string second = TakeBackup(folder_, 5, 1767225600);
    EXPECT_NE(second, name);
    EXPECT_EQ(ListBackupArchives(Backups()).back(), second);
}

TEST_F(BackupTest, APausedWriterLeavesTheDiskAsItWasAndCatchesUpAfterwards) {
    FileWriter files;
    files.Write(folder_ + "/users/ann.usr", "1");
    ASSERT_TRUE(files.Flush());
    const FileWriter::QueuedView view = files.PauseWrites();
    files.WaitUntilPaused();
    files.Write(folder_ + "/users/ann.usr", "2");
    files.Write(folder_ + "/users/cy.usr", "3");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(view.texts.empty());
    EXPECT_FALSE(fs::exists(folder_ + "/users/cy.usr"));
    files.ResumeWrites();
    ASSERT_TRUE(files.Flush());
    EXPECT_TRUE(fs::exists(folder_ + "/users/cy.usr"));

    // A writer stopped while paused still writes what it holds.
    {
        FileWriter stopping;
        stopping.PauseWrites();
        stopping.Write(folder_ + "/names/an-names.dat", "Ann\n");
    }
    EXPECT_TRUE(fs::exists(folder_ + "/names/an-names.dat"));
}

// The game thread saves a set of files that must always agree, tick after tick, with backups
// taken on their own threads all the while: no backup may hold part of one set and part of
// another.
TEST_F(BackupTest, BackupsTakenWhileSavingNeverHoldHalfASetOfWrites) {
    FileWriter files;
    const auto start = BackupSchedule::Clock::now();
    BackupSchedule schedule(folder_, files, BackupSettings{1, 1000, true}, start);
    constexpr int kSetSize = 24;
    // Other accounts, so that reading the folder takes as long as the game thread takes for
    // a few ticks.
    for (int i = 0; i < 1500; ++i) Put("users/other" + std::to_string(i) + ".usr", "other");
    for (int tick = 0; tick < 100000 && schedule.Written() < 25; ++tick) {
        // A minute passes every tick, so a backup starts as soon as the last one is written;
        // the next set is queued just after it starts, and written while it reads the folder.
        schedule.Tick(start + std::chrono::minutes(1 + tick));
        for (int i = 0; i < kSetSize; ++i) {
            files.Write(folder_ + (i % 2 ? "/users/p" : "/names/p") + std::to_string(i) + ".dat", std::to_string(tick));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(tick % 2 ? 1 : 10));
    }
    schedule.Wait();
    ASSERT_TRUE(files.Flush());
    const std::vector<std::string> archives = ListBackupArchives(Backups());
    ASSERT_GE(archives.size(), 20u);
    std::set<std::string> ticksSeen;
    for (const std::string& name : archives) {
        std::set<std::string> values;
        int count = 0;
        for (const auto& [path, text] : ReadArchive(Backups() + "/" + name)) {
            if (path.find("/p") == std::string::npos) continue;
            values.insert(text);
            ++count;
        }
        if (count == 0) continue;
        EXPECT_EQ(count, kSetSize) << name;
        EXPECT_EQ(values.size(), 1u) << name << " holds files of " << values.size() << " different ticks";
        ticksSeen.insert(*values.begin());
    }
    // The test proves something only if the backups caught the set at many different ticks.
    EXPECT_GE(ticksSeen.size(), 10u);
}
}  // namespace
