// The committed pinball tables under dat/ are exactly what the table tool writes, and the
// tool's own checks (shapes clear of walls, entry and flippers; every target reachable) pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PinballTables, CommittedTablesMatchTheToolAndPassItsChecks) {
    const fs::path scratch = fs::temp_directory_path() / ("pinball-tables-check-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const std::string log = scratch.string() + ".log";
    const std::string cmd = std::string(WENLOW_BINARY_DIR) + "/bin/pinball-tables --no-preview --dat " +
                            scratch.string() + " > " + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(log);
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "l" + std::to_string(level) + ".tab";
        const fs::path committed = fs::path(WENLOW_SOURCE_DIR) / "dat" / name;
        ASSERT_TRUE(fs::exists(committed)) << committed << " is not in the tree (run build/bin/pinball-tables)";
        EXPECT_TRUE(Slurp(scratch / name) == Slurp(committed))
            << committed << " differs from what the tool writes (run build/bin/pinball-tables)";
    }
    fs::remove_all(scratch);
    fs::remove(log);
}

}  // namespace
