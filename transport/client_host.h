#pragma once
// Host names for the client connection: the process-wide cache of the last name resolved,
// and the choice between the local and the public game server.

#include <cstdint>
#include <string>

// The public game server; the client's --server-host setting replaces it.
inline constexpr const char* kDefaultServerHost = "play.wenlow.net";
// Names longer than this are resolved on every call and never cached.
inline constexpr size_t kHostCacheNameLimit = 63;

// Resolves an IPv4 host name (or dotted address) into address (network byte order).
// A name equal to the cached one (case-sensitive) uses the cached address; a successful
// look-up of any other name replaces the cache. False when the name cannot be resolved.
bool ResolveHostCached(const std::string& host, uint32_t& address);
// How many system look-ups ResolveHostCached has made in this process.
int32_t HostLookupCount();
// Forgets the cached name.
void ClearHostCache();

// "127.0.0.1" when a file named "localIP.txt" can be opened for reading in the working
// directory (its content is never read), otherwise configuredHost.
std::string ChooseServerHost(const std::string& configuredHost = kDefaultServerHost);
