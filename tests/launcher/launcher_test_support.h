#pragma once
// The local update site (a Python web server on a free loopback port) and program runs for
// the launcher tests; temporary folders and whole-file reads come from tests/support.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

// Content of the given size that differs from one seed to the next.
std::string SampleBytes(size_t size, unsigned seed);

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output
};
// Runs a program in directory and waits for it (killed after timeoutSeconds).
ProgramRun RunProgram(const std::vector<std::string>& argv, const fs::path& directory, int timeoutSeconds = 120);

std::string BuiltProgram(const std::string& name);

// A port on 127.0.0.1 that nothing listens on.
int UnusedLoopbackPort();

// Tests talk to loopback only, never through a proxy.
void ClearProxyEnvironment();

class UpdateSite {
public:
    // Serves folder; extraArgs are the script's --cut/--html/--delay options.
    explicit UpdateSite(const fs::path& folder, const std::vector<std::string>& extraArgs = {});
    ~UpdateSite();
    UpdateSite(const UpdateSite&) = delete;
    UpdateSite& operator=(const UpdateSite&) = delete;
    bool Running() const { return port_ > 0; }
    // http:// address, or https:// when the site was started with --tls.
    std::string Address(const char* scheme = "http") const;

private:
    int pid_ = -1;
    int port_ = 0;
};
