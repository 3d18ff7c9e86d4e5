#pragma once
// Backup archives of a server's data folder: gzip-compressed tar files named by the local
// date and time they were taken ("wenlow-YYYY-MM-DD-HHMMSS.tar.gz"), so that their names
// sort in the order they were taken.

#include <ctime>
#include <string>
#include <vector>

struct BackupFile {
    std::string path;  // relative to the data folder, with '/'
    std::string contents;
};

// "wenlow-YYYY-MM-DD-HHMMSS.tar.gz" for the local time when.
std::string BackupArchiveName(std::time_t when);
// Whether a file name is one BackupArchiveName makes (other files in the folder are left alone).
bool IsBackupArchiveName(const std::string& name);

// Writes files into a new archive at path; false (with a log line, nothing left behind) when
// it cannot be written.
bool WriteBackupArchive(const std::string& path, const std::vector<BackupFile>& files, std::time_t when);

// The backup archives in folder, oldest first.
std::vector<std::string> ListBackupArchives(const std::string& folder);
// Removes all but the newest keep archives of folder; returns how many it removed.
int PruneBackupArchives(const std::string& folder, int keep);
