#pragma once
// The addresses the metrics endpoint may listen on: loopback only.

#include <string_view>

// Whether text is an IPv4 address in 127.0.0.0/8, written as four decimal numbers.
bool IsLoopbackIPv4(std::string_view text);
