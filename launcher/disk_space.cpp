/*
 * Reports how many bytes an unprivileged process may write on the file system holding path, or
 * nothing if statvfs fails.
 */
#include "launcher/disk_space.h"

#include <sys/statvfs.h>

std::optional<uint64_t> FreeDiskBytes(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}
