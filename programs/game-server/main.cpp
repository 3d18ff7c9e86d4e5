// game-server: runs the game server alone, without a window, on the data of a folder (the
// current working directory unless --data or the configuration file names one). Ticks every
// 25 ms; SIGINT or SIGTERM shut it down cleanly (exit 0).

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/c_random.h"
#include "base/debug_output.h"
#include "base/deadline_timer.h"
#include "transport/iocp_server.h"
#include "server/account_admin.h"
#include "server/backup_service.h"
#include "server/data_folder_lock.h"
#include "server/flx_server.h"
#include "server/metrics_board.h"
#include "server/metrics_endpoint.h"
#include "server/server_config.h"

namespace {
// Written only by the signal handler and polled by the tick loop in main.
std::atomic<bool> gStop{false};

void OnStopSignal(int) { gStop.store(true); }

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: game-server [--config FILE] [--port N] [--bind ADDRESS] [--data DIR] [--help]\n"
                 "       game-server admin --help   (accounts: list, level, password)\n"
                 "Runs the game server on the data in DIR (user files, name index, logs).\n"
                 "  --config FILE     read settings from FILE ('key = value' lines; the options below win)\n"
                 "  --port N          TCP port to listen on (default 443; 0 picks a free port)\n"
                 "  --bind ADDRESS    IPv4 address to listen on (default 0.0.0.0, every address)\n"
                 "  --data DIR        folder of the server's files (default: the working directory)\n"
                 "  --help            show this text\n"
                 "Keys of the configuration file:\n%s",
                 ServerConfigKeysHelp());
}

// Tests may run the game clock faster (WENLOW_TEST_CLOCK_SPEED=N), so that timers such as
// the idle kick expire N times sooner. Never set in production.
class FastMilliseconds final : public MillisecondSource {
public:
    // start_ is fixed at construction, so Now counts from the moment this source is made.
    explicit FastMilliseconds(uint32_t speed) : speed_(speed), start_(std::chrono::steady_clock::now()) {}
    uint32_t Now() const override {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
        // Time starts at 1000 and runs speed times as fast as real time: at speed 4, 250 ms after
        // construction Now returns 1000 + 250 * 4 = 2000. The cast to uint32_t wraps the sum.
        return static_cast<uint32_t>(1000u + static_cast<uint64_t>(ms) * speed_);
    }

private:
    uint32_t speed_;
    std::chrono::steady_clock::time_point start_;
};

// Reads the configuration file into config; false (with the messages printed) when it
// cannot be read or holds a bad line.
bool ReadConfigFile(const std::string& path, ServerConfig& config) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The state checked is the file stream's, which a failed open sets; an empty file still
    // reaches the parser, with no text.
    if (!file) {
        std::fprintf(stderr, "game-server: cannot read the configuration file '%s'\n", path.c_str());
        return false;
    }
    std::vector<std::string> errors;
    // The parser collects every error; each one is printed with the program's prefix.
    if (ReadServerConfig(text.str(), path, config, errors)) return true;
    for (const std::string& error : errors) std::fprintf(stderr, "game-server: %s\n", error.c_str());
    return false;
}

// The options and the configuration file they name; false (after a message) when the server
// must not start; exitCode says how to end.
bool ReadOptions(int argc, char** argv, ServerConfig& config, int& exitCode) {
    std::vector<std::string> overrides;  // "key = value" lines from the options, read after the file
    std::string configPath, dataFolder;
    // Options are scanned left to right. A repeated --config or --data keeps its last value, and
    // each --port or --bind adds a line that is applied in order, so the last one also wins.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help ends the scan at once, but an earlier bad option has already ended it with code 2.
        if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            exitCode = 0;
            return false;
        }
        const bool takesValue = argument == "--config" || argument == "--data" || argument == "--port" ||
                                argument == "--bind";
        // A value-taking option given as the last argument is reported as unknown, like any word
        // not in the list.
        if (!takesValue || i + 1 >= argc) {
            std::fprintf(stderr, "game-server: unknown option '%s'\n", argument.c_str());
            PrintUsage(stderr);
            exitCode = 2;
            return false;
        }
        const std::string value = argv[++i];
        if (argument == "--config") {
            configPath = value;
        } else if (argument == "--data") {
            dataFolder = value;  // taken as it stands: a folder name may hold a '#'
        } else {
            // --port 8080 becomes the line 'port = 8080', so options go through the same parser as
            // the file's keys.
            overrides.push_back(argument.substr(2) + " = " + value);
        }
    }
    // From here every failure ends with 2, the same code as a bad option.
    exitCode = 2;
    // The file is read before the overrides, which is what lets an option win over the file's key.
    if (!configPath.empty() && !ReadConfigFile(configPath, config)) return false;
    for (const std::string& line : overrides) {
        std::vector<std::string> errors;
        // The option overrides the file: read alone, so a key from the file is no repeat.
        if (!ReadServerConfig(line, "command line", config, errors)) {
            for (const std::string& error : errors) std::fprintf(stderr, "game-server: %s\n", error.c_str());
            return false;
        }
    }
    // Only a non-empty --data replaces the folder the file named.
    if (!dataFolder.empty()) config.dataFolder = dataFolder;
    return true;
}

void PrintAdminUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: game-server admin [--data DIR] COMMAND   (with no server running on DIR)\n"
                 "  list                          the accounts: name, user id, level, money, minutes played\n"
                 "  level NAME administrator|player|banned\n"
                 "                                set the account's level\n"
                 "  password NAME                 set a new password, read as one line from standard input\n"
                 "                                (only its first 8 characters count, as at a login)\n");
}

// game-server admin ...: works on the data folder's files while no server holds its lock.
int RunAdmin(int argc, char** argv) {
    std::string dataFolder;
    std::vector<std::string> words;
    // argv here begins after the word admin, so the scan starts at 0. --data may come anywhere
    // among the words, and every other argument is a command word.
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            PrintAdminUsage(stdout);
            return 0;
        }
        if (argument == "--data" && i + 1 < argc) {
            dataFolder = argv[++i];
            continue;
        }
        words.push_back(argument);
    }
    // The accepted shapes are 'list', 'level NAME LEVEL' and 'password NAME'. known is tested
    // first, so words[0] and words[2] are read only when the count matches.
    const bool known = (words.size() == 1 && words[0] == "list") || (words.size() == 3 && words[0] == "level") ||
                       (words.size() == 2 && words[0] == "password");
    AccountLevel level = AccountLevel::Player;
    if (!known || (words[0] == "level" && !ParseAccountLevel(words[2], level))) {
        PrintAdminUsage(stderr);
        return 2;
    }
    const DataFolder data(dataFolder);
    DataFolderLock lock;
    std::string error;
    // acquire fails while a running game-server holds this folder, because main takes the same
    // lock before it serves.
    if (!lock.acquire(data, error)) {
        std::fprintf(stderr, "game-server admin: %s; stop it first\n", error.c_str());
        return 1;
    }
    if (words[0] == "list") {
        std::vector<std::string> skipped;
        const std::vector<AccountSummary> accounts = ListAccounts(data, skipped);
        // The header uses the same column widths as each row below, so the table lines up.
        std::printf("%-30s %10s  %-13s %10s %8s\n", "account", "user id", "level", "money", "minutes");
        for (const AccountSummary& account : accounts) {
            std::printf("%-30s %10u  %-13s %10d %8d\n", account.name.c_str(), account.userId,
                        AccountLevelName(account.level), account.money, account.minutesPlayed);
        }
        for (const std::string& file : skipped) std::fprintf(stderr, "game-server admin: cannot read %s\n", file.c_str());
        // Unreadable account files are named after the table and make the exit code 1, even though
        // the rest printed.
        return skipped.empty() ? 0 : 1;
    }
    bool done = false;
    if (words[0] == "level") {
        done = SetAccountLevel(data, words[1], level, error);
        if (done) std::printf("%s is now %s\n", words[1].c_str(), words[2].c_str());
    } else {
        std::string password;
        // A missing or empty line counts as no password and ends with 2, like a usage error.
        if (!std::getline(std::cin, password) || password.empty()) {
            std::fprintf(stderr, "game-server admin: no password on standard input\n");
            return 2;
        }
        // A line ended with CR LF leaves a '\r', which is dropped so it does not become part of
        // the password.
        if (!password.empty() && password.back() == '\r') password.pop_back();
        // This is only a warning: the whole line is still passed on.
        if (password.size() > 8) std::fprintf(stderr, "game-server admin: only the first 8 characters count\n");
        done = ResetAccountPassword(data, words[1], password, error);
        if (done) std::printf("%s has a new password\n", words[1].c_str());
    }
    if (!done) std::fprintf(stderr, "game-server admin: %s\n", error.c_str());
    return done ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    // admin is recognised only as the first argument. Its own arguments start after it, and debug
    // output is set up from the environment before any admin work.
    if (argc > 1 && std::strcmp(argv[1], "admin") == 0) {
        ConfigureDebugOutputFromEnvironment();
        return RunAdmin(argc - 2, argv + 2);
    }
    ServerConfig config;
    int exitCode = 0;
    // ReadOptions sets exitCode to 0 after --help and to 2 after a bad option or configuration.
    if (!ReadOptions(argc, argv, config, exitCode)) return exitCode;
    IOCPServerSettings settings;
    settings.port = config.port;
    settings.bindAddress = config.bindAddress;
    const std::string& dataFolder = config.dataFolder;

    ConfigureDebugOutputFromEnvironment();
    std::unique_ptr<MillisecondSource> clock = std::make_unique<SystemMilliseconds>();
    // A speed of 0 or 1 keeps the system clock, and so does text strtol cannot read, since it then
    // gives 0.
    if (const char* speed = std::getenv("WENLOW_TEST_CLOCK_SPEED")) {
        const long value = std::strtol(speed, nullptr, 10);
        if (value > 1) clock = std::make_unique<FastMilliseconds>(static_cast<uint32_t>(value));
    }
    // An empty name skips this step; the server then uses the working directory.
    if (!dataFolder.empty() && !EnsureFolder(dataFolder)) {
        std::fprintf(stderr, "game-server: cannot use the data folder '%s'\n", dataFolder.c_str());
        return 1;
    }

    DataFolderLock lock;
    std::string lockError;
    // The lock is taken before the signal handlers and the listening socket, so a second server on
    // the same folder stops here with exit 1.
    if (!lock.acquire(DataFolder(dataFolder), lockError)) {
        std::fprintf(stderr, "game-server: %s\n", lockError.c_str());
        return 1;
    }

    // sa_flags stays zero from the value-initialisation. SIGPIPE is ignored so that a write to a
    // closed socket fails with an error instead of ending the process.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // The metrics page's thread reads the board only; both outlive the server.
    MetricsBoard metricsBoard;
    MetricsEndpoint metrics(metricsBoard);
    // With metricsPort 0 the endpoint is never started, and the server is not given the board
    // below.
    if (config.metricsPort != 0) {
        std::string metricsError;
        if (!metrics.Start(config.metricsBind, config.metricsPort, metricsError)) {
            std::fprintf(stderr, "\ngame-server: metrics: %s\n", metricsError.c_str());
            return 1;
        }
        std::fprintf(stderr, "\ngame-server: metrics at http://%s:%u/metrics\n", config.metricsBind.c_str(),
                     static_cast<unsigned>(config.metricsPort));
    }

    // The endpoint is made before the FLXServer that uses it and is reset after it at shutdown.
    auto endpoint = std::make_unique<IOCPServer>(settings);
    if (!endpoint->Listen()) {
        std::fprintf(stderr, "\ngame-server: cannot listen on %s port %u\n", settings.bindAddress.c_str(),
                     static_cast<unsigned>(settings.port));
        return 1;
    }
    MessageRegistry registry;
    // The generator is seeded from the chosen clock, so under the test clock it starts from about
    // 1000.
    CRandom random(clock->Now());
    auto server = std::make_unique<FLXServer>(ServerEnvironment{*endpoint, *clock, random, DataFolder(dataFolder)}, registry);
    server->SetTickReportSeconds(config.tickReportSeconds);
    // The environment variable replaces the configured interval even when it does not parse, since
    // strtol then gives 0.
    if (const char* seconds = std::getenv("WENLOW_TICK_REPORT_SECONDS")) {
        server->SetTickReportSeconds(static_cast<int32_t>(std::strtol(seconds, nullptr, 10)));
    }
    server->Context().SetChatFlood(config.chatFlood);
    server->SetMessageBudget(config.messageBudget);
    if (config.metricsPort != 0) server->SetMetricsBoard(&metricsBoard);
    std::fprintf(stderr, "\ngame-server: listening on %s port %u\n", settings.bindAddress.c_str(),
                 static_cast<unsigned>(endpoint->Port()));
    std::fflush(stderr);
    // The schedule is made after the server because it is handed the server's files.
    auto backups = std::make_unique<BackupSchedule>(dataFolder, server->Context().Files(), config.backups);
    constexpr auto kTickPeriod = std::chrono::milliseconds(26);  // more than 25 ms between tick starts
    auto nextTick = std::chrono::steady_clock::now();
    // The loop sleeps at most 5 ms at a time, so a signal is noticed within about 5 ms or one
    // tick.
    while (!gStop.load()) {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTick) {
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(nextTick - now,
                                                                                     std::chrono::milliseconds(5)));
            continue;
        }
        // The schedule counts from when this tick starts, not from the previous nextTick. A late
        // tick is not made up; it only shifts the schedule.
        nextTick = now + kTickPeriod;
        server->Tick();
        // nextTick - kTickPeriod equals now, the moment this tick started.
        backups->Tick(nextTick - kTickPeriod);
    }
    std::fprintf(stderr, "game-server: shutting down\n");
    // These are torn down in the reverse order of their creation, because each one uses objects
    // made before it.
    backups.reset();
    server.reset();
    endpoint.reset();
    // Everything is on disk now and nothing writes to the folder: the last backup is whole.
    if (config.backups.atShutdown && TakeBackup(dataFolder, config.backups.keep).empty()) {
        std::fprintf(stderr, "game-server: the backup at shutdown failed (see the log)\n");
    }
    std::fprintf(stderr, "game-server: stopped\n");
    return 0;
}
