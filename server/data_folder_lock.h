#pragma once
// The lock a server holds on its data folder while it runs ("server.lock", an advisory lock
// the system drops when the process ends, however it ends). The administration commands
// refuse to touch a folder whose lock is held, and a second server refuses to start on it.

#include <string>

#include "base/data_folder.h"

inline constexpr const char* kDataFolderLockFile = "server.lock";

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder's lock; false, with why in error, when another process holds it or
    // the lock file cannot be made. Writes this process's id into the file.
    bool acquire(const DataFolder& data, std::string& error);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};
