/*
 * Decides whether a text address is an IPv4 loopback address.
 */
#include "server/metrics_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

bool IsLoopbackIPv4(std::string_view text) {
    const std::string address(text);
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    return (ntohl(parsed.s_addr) >> 24) == 127;
}
