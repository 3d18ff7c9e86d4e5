/*
 * Turns the game's start-up inputs into settings. ParseCommandLine scans switch text, ParsePort
 * and ValidHost check single values, and ReadGameConfig reads "key = value" text. ReadGameStartup
 * applies the config text first, then the two environment values, then the command-line options,
 * so each later source overwrites an earlier one. The arguments that are not port or host options
 * are joined and passed to ParseCommandLine. A bad value never changes a setting; it only adds a
 * line to the returned errors.
 */
#include "programs/game/game_options.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

GameSwitches ParseCommandLine(const std::string& text) {
    GameSwitches switches;
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i++];
        // Every character other than '-' or '/' is skipped; a sign as the very last character ends
        // the scan at the next check.
        if (ch != '-' && ch != '/') continue;
        if (i >= text.size()) break;
        const int option = std::toupper(static_cast<unsigned char>(text[i]));
        // i still points just after the sign, so an unknown option character is scanned again; in
        // "-x-w" the x is skipped and "-w" still sets windowed.
        if (option != 'W' && option != 'S') continue;
        (option == 'W' ? switches.windowed : switches.hostServer) = true;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    }
    return switches;
}

bool ParsePort(const std::string& text, uint16_t& port) {
    // At most five characters, so strtol cannot overflow. "65536" has five digits and is caught by
    // the range check, and "0" fails as below 1. The port is written only on success.
    if (text.empty() || text.size() > 5) return false;
    for (unsigned char ch : text) {
        if (!std::isdigit(ch)) return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

namespace {
std::string Trim(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

bool ValidHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char ch : host) {
        if (!std::isalnum(ch) && ch != '.' && ch != '-') return false;
    }
    return true;
}
}  // namespace

void ReadGameConfig(const std::string& text, GameSettings& settings, std::vector<std::string>& errors) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before trimming, so "port = 8080 # test" yields key "port" and value
        // "8080".
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        // A line without '=' keeps the whole line as its key and gets an empty value, which no key
        // accepts, so such a line is always reported.
        const std::string key = equals == std::string::npos ? line : Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
        // A known key with a bad value falls through to the error, as does any unknown key. number
        // counts every line, blank ones included, so the reported number matches the file's own
        // line.
        if (key == "port" && ParsePort(value, settings.port)) continue;
        if (key == "host" && ValidHost(value)) {
            settings.serverHost = value;
            continue;
        }
        errors.push_back(std::string(kGameConfigFile) + " line " + std::to_string(number) + ": ignored");
    }
}

GameStartup ReadGameStartup(const std::vector<std::string>& arguments, const std::string& configText,
                            const char* environmentPort, const char* environmentHost) {
    GameStartup startup;
    ReadGameConfig(configText, startup.settings, startup.errors);
    if (environmentPort && *environmentPort && !ParsePort(environmentPort, startup.settings.port)) {
        startup.errors.push_back(std::string("WENLOW_PORT is not a port: ") + environmentPort);
    }
    if (environmentHost && *environmentHost) {
        if (ValidHost(environmentHost)) {
            startup.settings.serverHost = environmentHost;
        } else {
            startup.errors.push_back(std::string("WENLOW_SERVER_HOST is not a host name: ") + environmentHost);
        }
    }
    std::string switches;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option needs a following argument; "--port" as the last argument is not consumed here
        // and ends up in the switch text instead.
        if ((argument == "--port" || argument == "--server-host") && i + 1 < arguments.size()) {
            const std::string& value = arguments[++i];
            if (argument == "--port" && !ParsePort(value, startup.settings.port)) {
                startup.errors.push_back("--port is not a port: " + value);
            } else if (argument == "--server-host") {
                if (ValidHost(value)) {
                    startup.settings.serverHost = value;
                } else {
                    startup.errors.push_back("--server-host is not a host name: " + value);
                }
            }
            continue;
        }
        if (!switches.empty()) switches += ' ';
        switches += argument;
    }
    startup.switches = ParseCommandLine(switches);
    return startup;
}
