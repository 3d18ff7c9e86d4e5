#pragma once
// One game file as the update run sees it, and the ordered lists of them: the local list
// built from the disk and the remote list read from the index.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FileEntry {
    std::string name;
    int32_t kind = 0;
    uint32_t timeLow = 0;  // last-write time as a Windows file time, low half first
    uint32_t timeHigh = 0;
    uint32_t checksum = 0;
    uint8_t skipCheck = 0;
};

class FileList {
public:
    void Append(FileEntry entry);
    // Cursor walk in list order; nullptr at the end.
    const FileEntry* First();
    const FileEntry* Next();
    // Exact, case-sensitive name; the first entry of that name wins.
    const FileEntry* Find(std::string_view name) const;

    size_t Count() const { return entries_.size(); }
    const std::vector<FileEntry>& Entries() const { return entries_; }

private:
    std::vector<FileEntry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    size_t cursor_ = 0;
};

// Converts a Unix time (seconds and nanoseconds) to the two halves of a Windows file time.
void SetFileTimeFromUnix(FileEntry& entry, int64_t seconds, int64_t nanoseconds);
