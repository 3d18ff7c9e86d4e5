/*
 * Deletes a file, then fsyncs its folder so the removal itself reaches the disk. A failing unlink
 * returns false; a failing folder sync does not.
 */
#include "server/durable_remove.h"

#include <fcntl.h>
#include <unistd.h>

bool RemoveFileDurably(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return false;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}
