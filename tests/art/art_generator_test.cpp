// The committed files under dat/ are exactly what the art generator makes: it runs
// artgen into a scratch folder and compares every file it writes byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so the comparison below is byte-exact and no newline
// translation can hide a difference.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ArtGenerator, CommittedFilesMatchTheGenerator) {
    // The process id in the folder name keeps parallel test runs apart, and remove_all clears
    // anything left by an earlier run that had the same id.
    fs::path scratch = fs::temp_directory_path() / ("artgen-check-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    // The log sits beside the scratch folder, not inside it, so it never shows up among the
    // generated files. On failure its text is printed with the assertion.
    std::string cmd = std::string(WENLOW_BINARY_DIR) + "/bin/artgen --no-sheet --dat " + (scratch / "dat").string() +
                      " --server " + (scratch / "server").string() + " > " + (scratch.string() + ".log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(scratch.string() + ".log");
    fs::path dat = fs::path(WENLOW_SOURCE_DIR) / "dat";
    int compared = 0;
    // Only files that artgen writes are checked. Extra committed files in dat/ or dat/server are
    // not flagged.
    for (const auto& [made, shipped] : {std::pair{scratch / "dat", dat}, std::pair{scratch / "server", dat / "server"}}) {
        for (const auto& entry : fs::directory_iterator(made)) {
            if (!entry.is_regular_file()) continue;
            fs::path committed = shipped / entry.path().filename();
            ASSERT_TRUE(fs::exists(committed)) << committed << " is not in the tree (run artgen)";
            EXPECT_TRUE(Slurp(entry.path()) == Slurp(committed))
                << committed << " differs from what artgen makes (run build/bin/artgen)";
            ++compared;
        }
    }
    // A generator that wrote almost nothing would compare nothing and pass, so a minimum count is
    // required.
    EXPECT_GT(compared, 500);
    fs::remove_all(scratch);
    fs::remove(scratch.string() + ".log");
}

}  // namespace
