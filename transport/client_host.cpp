/*
 * Turns host names into IPv4 addresses with getaddrinfo, keeping a single process-wide cache entry
 * (the last name resolved and its address) under gCacheMutex, and counts every system look-up in
 * an atomic counter. ChooseServerHost only checks whether a file can be opened.
 */
#include "transport/client_host.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
std::mutex gCacheMutex;
std::string gCachedName;
uint32_t gCachedAddress = 0;
std::atomic<int32_t> gLookups{0};

// Takes the first IPv4 entry getaddrinfo returns and leaves address untouched when there is none;
// the counter goes up before the call, so failed look-ups are counted too.
bool LookUp(const std::string& host, uint32_t& address) {
    ++gLookups;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}
}  // namespace

bool ResolveHostCached(const std::string& host, uint32_t& address) {
    if (host.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        if (!gCachedName.empty() && gCachedName == host) {
            address = gCachedAddress;
            return true;
        }
    }
    uint32_t resolved = 0;
    // A failed look-up changes neither address nor the cache.
    if (!LookUp(host, resolved)) return false;
    address = resolved;
    // A longer name is still answered but not stored, so the previous entry stays; a 64-character
    // name is looked up on every call.
    if (host.size() <= kHostCacheNameLimit) {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        gCachedName = host;
        gCachedAddress = resolved;
    }
    return true;
}

int32_t HostLookupCount() { return gLookups.load(); }

void ClearHostCache() {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gCachedName.clear();
    gCachedAddress = 0;
}

std::string ChooseServerHost(const std::string& configuredHost) {
    if (FILE* file = std::fopen("localIP.txt", "r")) {
        std::fclose(file);
        return "127.0.0.1";
    }
    return configuredHost;
}
