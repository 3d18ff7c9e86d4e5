#pragma once
// The dedicated server's configuration file: "key = value" lines, '#' starting a comment,
// blank lines ignored. Every key is optional; the command line wins over the file. A line
// that cannot be read, an unknown key, a key given twice or a value out of its range refuses
// the whole file with a message naming the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/backup_service.h"
#include "server/chat_flood.h"
#include "server/message_budget.h"

struct ServerConfig {
    uint16_t port = 443;
    std::string bindAddress = "0.0.0.0";
    std::string dataFolder;  // empty: the working directory
    int32_t tickReportSeconds = 60;
    ChatFloodLimits chatFlood;
    MessageBudgetLimits messageBudget;
    BackupSettings backups;
    // The metrics endpoint: off while the port is 0; only ever on a loopback address.
    uint16_t metricsPort = 0;
    std::string metricsBind = "127.0.0.1";
};

// Reads the text of the file named fileName (used in the messages) over the given config;
// false with one message a bad line (and config unchanged) when any line is bad.
bool ReadServerConfig(std::string_view text, const std::string& fileName, ServerConfig& config,
                      std::vector<std::string>& errors);

// The keys and what each takes, for --help and README.
const char* ServerConfigKeysHelp();
