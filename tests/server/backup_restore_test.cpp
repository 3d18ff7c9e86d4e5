// A backup restored as README tells it (tar into a fresh folder) is a data folder a server
// starts on, with the accounts made in the run that wrote it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/message_names.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace fs = std::filesystem;

namespace {
// Every file under folder, by its path relative to it.
std::map<std::string, std::string> ReadTree(const fs::path& folder) {
    // Keys use forward slashes (generic_string) so they match names like "users/erin.usr".
    // Directories and other non-regular entries are skipped.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[entry.path().lexically_relative(folder).generic_string()] = text.str();
    }
    return files;
}

TEST(Backup, RestoredIntoAFreshFolderTheAccountsLogIn) {
    UserFileFields carol;
    carol.name = "carol";
    carol.password = "pw";
    carol.userId = 31;
    // The server starts with a starting-pet file, Carol's account, and a configuration that keeps
    // three backups.
    ServerProcess server{{{"startingPet.dat", DesignBlock("Starter", -1)},
                          {"users/carol.usr", UserFile(carol)},
                          {ServerProcess::kServerConfigFile, "backup_keep = 3\n"}}};
    ASSERT_TRUE(server.Start()) << server.Log();
    {
        // Erin's account is made by her first login. The scope closes the client before the server
        // stops.
        TestClient erin(server.Port());
        ASSERT_EQ(erin.Login("Erin", "Secret").id, kMsgStartPlaying) << server.Log();
        // Waits until the name index on disk lists Erin, so her account is saved before the stop.
        server.WaitForFileWith("names/er-names.dat", "Erin");
    }
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const fs::path backups = fs::path(server.Folder()) / "backups";
    std::vector<fs::path> archives;
    for (const auto& entry : fs::directory_iterator(backups)) archives.push_back(entry.path());
    // The test expects exactly one archive from this one run.
    ASSERT_EQ(archives.size(), 1u) << server.Log();
    EXPECT_NE(server.Log().find("Backup: "), std::string::npos);

    // The restored folder sits beside the data folder and is named by the process id.
    const fs::path restored = fs::path(server.Folder()).parent_path() / ("restored-" + std::to_string(getpid()));
    fs::remove_all(restored);
    fs::create_directories(restored);
    const std::string untar = "tar -xzf '" + archives[0].string() + "' -C '" + restored.string() + "'";
    // Extracting a gzip tar into the empty folder is the whole restore.
    ASSERT_EQ(std::system(untar.c_str()), 0) << untar;
    std::map<std::string, std::string> files = ReadTree(restored);
    // The files are held in memory and the folder is removed before any check, so a failed check
    // leaves nothing behind.
    fs::remove_all(restored);
    EXPECT_TRUE(files.count("users/erin.usr") && files.count("users/carol.usr") && files.count("names/er-names.dat") &&
                files.count("UNIQUE_USER_ID.dat"));
    // The archive must carry neither the lock nor the log.
    EXPECT_FALSE(files.count("server.lock") || files.count("server.log"));

    // The second server starts on exactly the files that came out of the archive.
    ServerProcess second{files};
    ASSERT_TRUE(second.Start()) << second.Log();
    TestClient erin(second.Port()), carolClient(second.Port()), impostor(second.Port());
    const Received back = erin.Login("Erin", "Secret");
    ASSERT_EQ(back.id, kMsgStartPlaying) << second.Log();
    // Erin keeps the user id 1 that the first run handed her.
    EXPECT_EQ(back.As<StartPlayingMessage>().userId, 1);
    EXPECT_EQ(carolClient.Login("Carol", "pw").id, kMsgStartPlaying);
    // A lower-case "erin" with another password is refused.
    EXPECT_NE(impostor.Login("erin", "other").id, kMsgStartPlaying);  // the name is still Erin's
    EXPECT_EQ(second.Stop(SIGTERM), 0);
}
}  // namespace
