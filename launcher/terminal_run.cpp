/*
 * Runs the update with an observer that prints each status text to standard output, and turns
 * SIGINT and SIGTERM into a stop flag that RunUpdate polls. The exit code depends only on which
 * status text came last.
 */
#include "launcher/terminal_run.h"

#include "launcher/update_run.h"

#include <csignal>
#include <cstdio>

namespace {
std::atomic<bool> gStopRequest{false};

// The handler only stores to an atomic, which the static_assert below requires to be lock-free.
void OnSignal(int) { gStopRequest.store(true); }

class TerminalObserver : public UpdateObserver {
public:
    void OnStatus(const std::string& text) override {
        std::string line = text;
        // Texts such as "checking ..." end in a newline, and fprintf adds its own.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        last_ = line;
    }
    const std::string& Last() const { return last_; }

private:
    std::string last_;
};
}  // namespace

int RunUpdateInTerminal(const UpdateSettings& settings) {
    static_assert(std::atomic<bool>::is_always_lock_free);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    TerminalObserver observer;
    RunUpdate(settings, observer, gStopRequest);
    return observer.Last() == kAllUpdatedText ? 0 : 1;
}
