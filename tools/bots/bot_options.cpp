/*
 * Parses the bot tool's command line into BotOptions, checking each value against a fixed range
 * and stopping at the first problem with a one-line error, or with the usage text for --help.
 * ParseNumber does the numeric checks with strtod, ParseWhole adds a whole-number test on top of
 * it, and IsSafeNamePart screens the account prefix. Arguments are read left to right, so a
 * repeated option keeps its last value. A final check keeps the account numbers within five
 * digits.
 */
#include "tools/bots/bot_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Accepts only text that strtod consumes completely: leftovers such as "5x", a range error in
// errno, NaN or infinity, or a value outside [low, high] return false and leave value untouched.
bool ParseNumber(const std::string& text, double low, double high, double& value) {
    // Without this, strtod on "" parses nothing, end points at the terminator, and 0 would pass.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno only on failure, so it is cleared first to avoid reading a stale error.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// The bounds are checked on the double before the cast, so the cast cannot overflow; a fraction
// fails, e.g. "2.5" for --threads is refused while "2.0" or "2e0" yield 2.
bool ParseWhole(const std::string& text, double low, double high, int32_t& value) {
    double parsed = 0.0;
    if (!ParseNumber(text, low, high, parsed) || parsed != std::floor(parsed)) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Characters the server refuses in an account name (it becomes part of a file name).
bool IsSafeNamePart(const std::string& text) {
    // A leading dot, control characters, space, slash, backslash and colon are refused; bytes
    // above 127 pass because the comparison is on unsigned char.
    if (text.empty() || text[0] == '.') return false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}
}  // namespace

std::string BotUsage() {
    return "Usage: wenlow-bots [options]\n"
           "Plays many accounts at once against a game server and reports connections, logins,\n"
           "message rates, round-trip times and disconnects.\n"
           "  --host H          server address (default 127.0.0.1)\n"
           "  --port P          server port (default 443)\n"
           "  --bots N          number of bots (default 10)\n"
           "  --world F         share of bots that walk in the world, 0 .. 1 (default 0.2)\n"
           "  --seconds S       length of the run, logins included (default 30)\n"
           "  --rate R          position reports per second per walking bot (default 5)\n"
           "  --threads T       network threads, 1 or 2 (default 1)\n"
           "  --login-rate L    new connections per second, 0 = all at once (default 0)\n"
           "  --report S        seconds between progress lines, 0 = none (default 5)\n"
           "  --heartbeat S     seconds between heartbeats (default 60)\n"
           "  --probe S         seconds between potion moves, the timed request (default 5)\n"
           "  --chat S          mean seconds between chat lines per bot, 0 = silent (default 300)\n"
           "  --gazette S       seconds between Gazette requests per bot, 0 = never (default 120)\n"
           "  --vizo S          seconds between Rudoze Vizo requests per farm bot, 0 = never (default 120)\n"
           "  --prefix TEXT     account name prefix (default bot; names are TEXT00000, TEXT00001, ...)\n"
           "  --first N         number of the first account (default 0)\n"
           "  --password TEXT   password of every account, at most 8 characters (default botpass)\n"
           "  --quiet           no progress lines, only the summary\n"
           "  --help            show this text\n"
           "Exit status: 0 when every bot logged in and none was disconnected before the end, else 1.\n";
}

bool ParseBotOptions(int argc, const char* const* argv, BotOptions& options, std::string& message,
                     bool& helpRequested) {
    // Reset first so the caller can tell --help from an error, since both return false.
    helpRequested = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // --help stops parsing at once; options after it are never checked.
        if (name == "--help" || name == "-h") {
            helpRequested = true;
            message = BotUsage();
            return false;
        }
        // --quiet is the only flag without a value; every other name consumes the next argument.
        if (name == "--quiet") {
            options.quiet = true;
            continue;
        }
        // Checked before the name is known, so a lone unknown last argument like "--foo" is
        // reported as missing a value, not as unknown.
        if (i + 1 >= argc) {
            message = "wenlow-bots: missing value after '" + name + "'";
            return false;
        }
        // The pre-increment skips the value so the loop resumes at the next option name.
        const std::string value = argv[++i];
        int32_t whole = 0;
        bool ok = true;
        if (name == "--host") {
            ok = !value.empty();
            options.host = value;
        } else if (name == "--port") {
            ok = ParseWhole(value, 1, 65535, whole);
            // whole is 0 when parsing fails; the field is written either way and the !ok check
            // below returns false. Each branch writes before that check, so after a false return
            // options may hold the bad value.
            options.port = static_cast<uint16_t>(whole);
        } else if (name == "--bots") {
            ok = ParseWhole(value, 1, 100000, options.bots);
        } else if (name == "--world") {
            ok = ParseNumber(value, 0.0, 1.0, options.world);
        } else if (name == "--seconds") {
            ok = ParseNumber(value, 0.1, 86400.0 * 7, options.seconds);
        } else if (name == "--rate") {
            ok = ParseNumber(value, 0.01, 100.0, options.rate);
        } else if (name == "--threads") {
            ok = ParseWhole(value, 1, 2, options.threads);
        } else if (name == "--login-rate") {
            ok = ParseNumber(value, 0.0, 1e6, options.loginRate);
        } else if (name == "--report") {
            ok = ParseNumber(value, 0.0, 86400.0, options.reportSeconds);
        } else if (name == "--heartbeat") {
            ok = ParseNumber(value, 0.05, 3600.0, options.heartbeatSeconds);
        } else if (name == "--probe") {
            ok = ParseNumber(value, 0.0, 86400.0, options.probeSeconds);
        } else if (name == "--chat") {
            ok = ParseNumber(value, 0.0, 86400.0, options.chatSeconds);
        } else if (name == "--gazette") {
            ok = ParseNumber(value, 0.0, 86400.0, options.gazetteSeconds);
        } else if (name == "--vizo") {
            ok = ParseNumber(value, 0.0, 86400.0, options.vizoSeconds);
        } else if (name == "--prefix") {
            // Five digits follow; account names hold at most 25 characters.
            ok = IsSafeNamePart(value) && value.size() <= 20;
            options.prefix = value;
        } else if (name == "--first") {
            ok = ParseWhole(value, 0, 99999, options.first);
        } else if (name == "--password") {
            ok = !value.empty() && value.size() <= 8;
            // Every byte must be above space; once one fails, ok stays false for the rest of the
            // loop.
            for (const char c : value) ok = ok && static_cast<unsigned char>(c) > ' ';
            options.password = value;
        } else {
            message = "wenlow-bots: unknown option '" + name + "'";
            return false;
        }
        if (!ok) {
            message = "wenlow-bots: bad value '" + value + "' for " + name;
            return false;
        }
    }
    // The last account is first + bots - 1, so a sum of exactly 100000 still ends at 99999; e.g.
    // --first 99990 --bots 20 gives 100010 and is refused. Both bounds above keep the sum within
    // int32_t.
    if (options.first + options.bots > 100000) {
        message = "wenlow-bots: --first plus --bots must stay below 100000 (five-digit account numbers)";
        return false;
    }
    return true;
}
