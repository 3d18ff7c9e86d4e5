/*
 * Parses the server's configuration text into a ServerConfig, one "key = value" line at a time,
 * checked against a single table of keys. Each table entry pairs a key name with its help text and
 * a setter that validates the value and stores it; most setters come from Number, which wraps a
 * range check around a store step. ReadServerConfig writes into a copy and commits it only when no
 * line produced an error. ServerConfigKeysHelp renders the same table, so the help text and the
 * parser always list the same keys.
 */
#include "server/server_config.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <set>

#include "server/metrics_address.h"

namespace {
// Strips spaces, tabs and carriage returns from both ends, so a file with CRLF line ends reads
// like one with LF; text made only of those characters gives an empty view.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A whole number within [low, high]; false for anything else.
bool WholeNumber(std::string_view text, long low, long high, long& value) {
    // strtol needs a NUL-terminated string, which a string_view does not promise, hence the copy.
    // errno is cleared so that any ERANGE comes from this call. *end must reach the terminator, so
    // "12ab" fails; "70000" parses but fails a 0..65535 range.
    const std::string digits(text);
    if (digits.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(digits.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

struct Key {
    const char* name;
    const char* help;
    // Sets the value; false when it is not one the key takes.
    std::function<bool(std::string_view, ServerConfig&)> set;
};

// low, high and store are captured by copy, so the returned setter outlives this call; the config
// is touched only when the whole text passes WholeNumber.
std::function<bool(std::string_view, ServerConfig&)> Number(long low, long high,
                                                            std::function<void(ServerConfig&, long)> store) {
    return [=](std::string_view text, ServerConfig& config) {
        long value = 0;
        if (!WholeNumber(text, low, high, value)) return false;
        store(config, value);
        return true;
    };
}

// Built once, on first use, as a function-local static; its order is the order of the help text.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        {"port", "a whole number from 0 to 65535 (0 picks a free port)",
         Number(0, 65535, [](ServerConfig& c, long v) { c.port = static_cast<uint16_t>(v); })},
        {"bind", "an IPv4 address such as 0.0.0.0 or 127.0.0.1",
         [](std::string_view text, ServerConfig& c) {
             int parts = 0;
             for (size_t start = 0; start <= text.size(); ++parts) {
                 const size_t dot = std::min(text.find('.', start), text.size());
                 long octet = 0;
                 if (!WholeNumber(text.substr(start, dot - start), 0, 255, octet)) return false;
                 start = dot + 1;
             }
             if (parts != 4) return false;
             c.bindAddress = std::string(text);
             return true;
         }},
        {"data", "the folder of the server's files",
         [](std::string_view text, ServerConfig& c) {
             if (text.empty()) return false;
             c.dataFolder = std::string(text);
             return true;
         }},
        {"tick_report_seconds", "a whole number of seconds from 1 to 86400",
         Number(1, 86400, [](ServerConfig& c, long v) { c.tickReportSeconds = static_cast<int32_t>(v); })},
        {"chat_lines", "a whole number from 1 to 30 (lines a player may send within chat_seconds)",
         Number(1, ChatFloodLimits::kMostLines - 2, [](ServerConfig& c, long v) { c.chatFlood.lines = static_cast<int>(v); })},
        {"chat_seconds", "a whole number of seconds from 1 to 3600",
         Number(1, 3600, [](ServerConfig& c, long v) { c.chatFlood.seconds = static_cast<int>(v); })},
        {"chat_repeats", "a whole number from 0 to 100 (identical lines in a row; 0 = no limit)",
         Number(0, 100, [](ServerConfig& c, long v) { c.chatFlood.repeats = static_cast<int>(v); })},
        {"chat_mute_seconds", "a whole number of seconds from 1 to 86400",
         Number(1, 86400, [](ServerConfig& c, long v) { c.chatFlood.muteSeconds = static_cast<int>(v); })},
        {"messages_per_second", "a whole number from 50 to 100000 (what one connection may send in a second)",
         Number(50, 100000, [](ServerConfig& c, long v) { c.messageBudget.perSecond = static_cast<int32_t>(v); })},
        {"flood_close_seconds", "a whole number of seconds from 1 to 3600 (seconds over the budget in a row "
                                "that close a connection)",
         Number(1, 3600, [](ServerConfig& c, long v) { c.messageBudget.closeAfterSeconds = static_cast<int32_t>(v); })},
        {"backup_minutes", "a whole number of minutes from 0 to 10080 between backups into the data folder's "
                           "backups/ (0 = only at shutdown)",
         Number(0, 10080, [](ServerConfig& c, long v) { c.backups.minutes = static_cast<int32_t>(v); })},
        {"backup_keep", "a whole number from 1 to 10000 (the newest backups kept)",
         Number(1, 10000, [](ServerConfig& c, long v) { c.backups.keep = static_cast<int32_t>(v); })},
        {"backup_at_shutdown", "yes or no (a backup when the server stops)",
         [](std::string_view text, ServerConfig& c) {
             if (text != "yes" && text != "no") return false;
             c.backups.atShutdown = text == "yes";
             return true;
         }},
        {"metrics_port", "a whole number from 0 to 65535 (the port of the metrics page; 0, the default, = off)",
         Number(0, 65535, [](ServerConfig& c, long v) { c.metricsPort = static_cast<uint16_t>(v); })},
        {"metrics_bind", "a loopback IPv4 address such as 127.0.0.1, the default (metrics are served to this "
                         "machine only)",
         [](std::string_view text, ServerConfig& c) {
             if (!IsLoopbackIPv4(text)) return false;
             c.metricsBind = std::string(text);
             return true;
         }},
    };
    return keys;
}
}  // namespace

bool ReadServerConfig(std::string_view text, const std::string& fileName, ServerConfig& config,
                      std::vector<std::string>& errors) {
    // Settings go into this copy, so config is left as it was when any line fails.
    ServerConfig read = config;
    std::set<std::string> seen;
    // errors may already hold the caller's messages; only the ones added here decide the result.
    const size_t errorsBefore = errors.size();
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++lineNumber;
        // A '#' anywhere ends the line, so no value can contain one: "port = 8080 # main" gives
        // the name "port" and the value "8080".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            errors.push_back(where + "expected 'key = value', found '" + std::string(line) + "'");
            continue;
        }
        const std::string name(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
        const Key* key = nullptr;
        for (const Key& candidate : Keys()) {
            if (name == candidate.name) key = &candidate;
        }
        if (!key) {
            errors.push_back(where + "unknown key '" + name + "'");
        } else if (!seen.insert(name).second) {
            errors.push_back(where + "'" + name + "' is given twice");
        } else if (!key->set(value, read)) {
            errors.push_back(where + "'" + name + "' must be " + key->help + ", not '" + std::string(value) + "'");
        }
    }
    if (errors.size() != errorsBefore) return false;
    config = read;
    return true;
}

const char* ServerConfigKeysHelp() {
    // Built on the first call; the returned pointer stays valid for the rest of the program. Each
    // key becomes one line, "  name: help".
    static const std::string help = [] {
        std::string text;
        for (const Key& key : Keys()) text += std::string("  ") + key.name + ": " + key.help + "\n";
        return text;
    }();
    return help.c_str();
}
