#pragma once
// For tests that open thousands of sockets (a started server inherits the limit).

#include <sys/resource.h>

#include <algorithm>

// Raises the soft descriptor limit to at least wanted (as far as the hard limit allows);
// answers the limit now in force.
inline long RaiseDescriptorLimit(long wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < static_cast<rlim_t>(wanted)) {
        limit.rlim_cur = std::min(static_cast<rlim_t>(wanted), limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<long>(limit.rlim_cur);
}
