// wenlow-bots: plays many accounts against a game server from one process and reports
// what the server holds and how fast it answers. See BotUsage() for the options.

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>

#include "base/debug_output.h"
#include "tools/bots/bot_options.h"
#include "tools/bots/bot_swarm.h"

namespace {
// Every bot holds a socket: take as many descriptors as the hard limit allows.
void RaiseDescriptorLimit(int32_t bots) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(bots) + 64) {
        std::fprintf(stderr, "wenlow-bots: the descriptor limit (%llu) is too low for %d bots; raise it with ulimit -n\n",
                     static_cast<unsigned long long>(limit.rlim_cur), static_cast<int>(bots));
    }
}
}  // namespace

int main(int argc, char** argv) {
    BotOptions options;
    std::string message;
    bool help = false;
    if (!ParseBotOptions(argc, argv, options, message, help)) {
        std::fputs(message.c_str(), help ? stdout : stderr);
        if (!help) std::fprintf(stderr, "\n%s", BotUsage().c_str());
        return help ? 0 : 2;
    }
    ConfigureDebugOutputFromEnvironment();
    signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit(options.bots);
    const SwarmResult result = RunSwarm(options, stdout);
    return result.exitStatus;
}
