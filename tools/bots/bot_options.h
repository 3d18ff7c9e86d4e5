#pragma once
// The command line of wenlow-bots.

#include <cstdint>
#include <string>

struct BotOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 443;
    int32_t bots = 10;
    double world = 0.2;            // share of the bots that walk in the world, 0 .. 1
    double seconds = 30.0;         // length of the whole run, logins included
    double rate = 5.0;             // "worldPos" reports per second per walking bot
    int32_t threads = 1;           // network threads (1 or 2)
    double loginRate = 0.0;        // new connections per second; 0 = all at once
    double reportSeconds = 5.0;    // interval of the progress lines; 0 = only the summary
    double heartbeatSeconds = 60.0;
    double probeSeconds = 5.0;     // potion moves per bot (each one a timed request)
    double chatSeconds = 300.0;    // mean interval between chat lines per bot; 0 = silent
    double gazetteSeconds = 120.0; // Gazette requests per bot; 0 = never
    double vizoSeconds = 120.0;    // Rudoze Vizo page requests per farm bot; 0 = never
    std::string prefix = "bot";    // account names are the prefix and a five-digit number
    int32_t first = 0;             // number of the first account
    std::string password = "botpass";
    bool quiet = false;            // no progress lines
};

// Fills options from argv. On a bad or unknown option, or --help, returns false with the
// text to show in message (for --help, helpRequested is set and message is the usage).
bool ParseBotOptions(int argc, const char* const* argv, BotOptions& options, std::string& message,
                     bool& helpRequested);

std::string BotUsage();
