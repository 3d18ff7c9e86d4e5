#pragma once
// Everything one update run needs to know, gathered by the launcher's settings.

#include "launcher/http_client.h"
#include "launcher/index_signature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UpdateSettings {
    std::string gameDirectory = ".";
    // Base addresses, each ending in '/': the site first, then the mirrors in order.
    std::vector<std::string> sites;
    // With a key the index must carry a valid signature, and program files may be updated.
    std::optional<IndexPublicKey> publicKey;
    int openTries = 20;
    int retryDelayMs = 100;
    // Downloads stop short of leaving less than this much free space.
    uint64_t diskReserveBytes = 1u << 20;
    HttpOptions http;
};
