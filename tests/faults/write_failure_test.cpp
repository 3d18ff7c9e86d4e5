// A full disk under the real game-server: the user and name-index folders lie on small
// tmpfs mounts that the test fills up. Saves that fail are kept and written once space is
// back, new accounts are refused meanwhile, and the operator reads all of it in the log.
// Mounting needs root; elsewhere the test is skipped.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/message_names.h"
#include "server/user_file.h"
#include "tests/server/server_harness.h"

namespace {
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    void Fill() {
        std::ofstream filler(path_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    void Free() { std::filesystem::remove(path_ + "/filler"); }

private:
    std::string path_;
    bool mounted_ = false;
};

bool WaitForLog(const ServerProcess& server, const std::string& text, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (server.Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(WriteFailures, SavesOnAFullDiskAreKeptAndWrittenWhenSpaceIsBack) {
    ServerProcess server;
    SmallDisk users(server.Folder() + "/users");
    SmallDisk names(server.Folder() + "/names");
    if (!users.Mounted() || !names.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    ASSERT_TRUE(server.Start()) << server.Log();

    {
        TestClient mover(server.Port());
        ASSERT_EQ(mover.Login("Mover", "pw").id, kMsgStartPlaying);
        server.WaitForFileWith("users/mover.usr", "Mover");
        users.Fill();
        names.Fill();
        // The potion of slot 0 goes to slot 5; the save at log-off cannot be written.
        mover.Send(Encode(InvMoveMessage{.from = 0, .to = 5}));
        mover.WaitFor(kMsgInventoryChange);
    }
    ASSERT_TRUE(WaitForLog(server, "FileWriter: could not write", 3000)) << server.Log();

    TestClient refused(server.Port());
    EXPECT_EQ(RefusalCode(refused.Login("Newbie", "pw")), ToInt(DisconnectCode::NotFound));
    EXPECT_NE(server.Log().find("new account 'Newbie' refused: files cannot be written"), std::string::npos);

    users.Free();
    names.Free();
    ASSERT_TRUE(WaitForLog(server, "FileWriter: writing works again", 10000)) << server.Log();
    ServerPlayer stored(1, CurrentCalendarTime());
    stored.SetAccountName("Mover");
    ASSERT_TRUE(ReadUserFile(server.Folder() + "/users/mover.usr", stored, CurrentCalendarTime()));
    EXPECT_EQ(stored.items_[5].kind_, 1);
    EXPECT_FALSE(stored.items_[0].IsOccupied());

    TestClient newbie(server.Port());
    ASSERT_EQ(newbie.Login("Newbie", "pw").id, kMsgStartPlaying) << server.Log();
    EXPECT_NE(server.WaitForFileWith("names/ne-names.dat", "Newbie").find("Newbie"), std::string::npos);
    EXPECT_TRUE(server.FileExists("users/newbie.usr"));
}
}  // namespace
