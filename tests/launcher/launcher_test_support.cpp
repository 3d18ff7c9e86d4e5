/*
 * Starts helper processes for the launcher tests and collects what they print. RunProgram forks a
 * child with its standard output on a pipe, reads until the pipe closes or a deadline passes, then
 * reaps the child. UpdateSite forks the Python site script in the same way, but reads only the
 * first line, which must be "PORT <n>", and stops the server with SIGTERM when the object is
 * destroyed. SampleBytes, UnusedLoopbackPort and ClearProxyEnvironment supply test content, a
 * closed local port and a proxy-free environment.
 */
#include "tests/launcher/launcher_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

// The generator is seeded with seed alone, so the same seed gives the same bytes in every run;
// each byte is the low eight bits of one draw, and size 0 gives an empty string.
std::string SampleBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

namespace {
// Builds the null-terminated pointer array that execvp needs, pointing into argv's strings, and
// searches PATH for argv[0]. If the exec fails, the child exits with 127, which the parent sees as
// the exit code.
[[noreturn]] void ExecOrDie(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    execvp(pointers[0], pointers.data());
    _exit(127);
}
}  // namespace

// Only standard output is captured; standard error is inherited. If the pipe cannot be made, the
// result keeps exitCode -1 and empty output.
ProgramRun RunProgram(const std::vector<std::string>& argv, const fs::path& directory, int timeoutSeconds) {
    ProgramRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // Exit code 126 tells a directory that cannot be entered apart from a program that cannot
        // be started (127).
        if (chdir(directory.c_str()) != 0) _exit(126);
        ExecOrDie(argv);
    }
    // The parent closes its write end, so read returns 0 once the child, and anything that
    // inherited its stdout, has closed it.
    close(pipeEnds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // On timeout the child is killed rather than asked to stop; waitpid below still reaps it,
        // and the run reports -1 because the child did not exit normally.
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd wait{pipeEnds[0], POLLIN, 0};
        // A poll timeout or interruption goes back to the deadline check, so a silent child is
        // still killed on time.
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        // Zero is end of file, and a read error also ends the loop.
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only a normal exit gives its status; death by a signal, including the timeout kill, gives
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string BuiltProgram(const std::string& name) { return std::string(WENLOW_BINARY_DIR) + "/bin/" + name; }

// Binding to port 0 on loopback lets the kernel pick a free port, and getsockname reads back which
// one. Closing the socket leaves nothing listening there, so connections to that port are refused.
int UnusedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

void ClearProxyEnvironment() {
    // Both letter cases are removed because HTTP clients may read either spelling.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        unsetenv(name);
    }
    setenv("no_proxy", "127.0.0.1,localhost", 1);
}

UpdateSite::UpdateSite(const fs::path& folder, const std::vector<std::string>& extraArgs) {
    std::vector<std::string> argv{"python3", std::string(WENLOW_SOURCE_DIR) + "/tests/launcher/update_site_server.py",
                                  "--directory", folder.string()};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        ExecOrDie(argv);
    }
    close(pipeEnds[1]);
    // pid_ is set before waiting for the port line, so the destructor stops the server even when
    // no port is reported.
    pid_ = pid;
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char c = 0;
    // Reads one byte at a time so nothing past the first line is taken from the pipe, polling in
    // 200 ms steps for up to 20 seconds.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, 200) <= 0) continue;
        if (read(pipeEnds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        line += c;
    }
    close(pipeEnds[0]);
    // For example, "PORT 8123" gives 8123. Any other line leaves port_ at 0, so Running() is
    // false.
    if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
}

UpdateSite::~UpdateSite() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// Before a port is known this gives an address ending in ":0/".
std::string UpdateSite::Address(const char* scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/";
}
