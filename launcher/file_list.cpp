/*
 * Keeps entries in insertion order, with a name map for lookup and a cursor for walking them in
 * order.
 */
#include "launcher/file_list.h"

void FileList::Append(FileEntry entry) {
    // emplace keeps an existing key, so a repeated name still finds its first entry.
    byName_.emplace(entry.name, entries_.size());
    entries_.push_back(std::move(entry));
}

const FileEntry* FileList::First() {
    cursor_ = 0;
    return entries_.empty() ? nullptr : &entries_[0];
}

const FileEntry* FileList::Next() {
    // At the end, cursor_ stays at the size, so further calls keep returning nullptr.
    if (cursor_ + 1 >= entries_.size()) {
        cursor_ = entries_.size();
        return nullptr;
    }
    return &entries_[++cursor_];
}

const FileEntry* FileList::Find(std::string_view name) const {
    auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : &entries_[found->second];
}

void SetFileTimeFromUnix(FileEntry& entry, int64_t seconds, int64_t nanoseconds) {
    // 100-nanosecond steps since 1601-01-01.
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
    // Unix time 0 gives 116444736000000000 ticks.
    int64_t ticks = (seconds + kSecondsFrom1601To1970) * 10000000LL + nanoseconds / 100;
    if (ticks < 0) ticks = 0;
    auto value = static_cast<uint64_t>(ticks);
    entry.timeLow = static_cast<uint32_t>(value & 0xFFFFFFFFu);
    entry.timeHigh = static_cast<uint32_t>(value >> 32);
}
