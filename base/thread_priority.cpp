/*
 * Raises the calling thread's nice value by a given amount, capped at 19.
 */
#include "base/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

void LowerThisThreadsPriority(int32_t niceness) {
    if (niceness <= 0) return;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // getpriority may return -1 as a real value; only -1 with errno set is a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0) return;
    setpriority(PRIO_PROCESS, thread, std::min(current + niceness, 19));
}
