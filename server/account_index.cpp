/*
 * Keeps the name-index files and the user-id counter in memory and writes every change through the
 * shared FileWriter. A name check loads an index file the first time it is needed, building a
 * case-folded key set and a look-alike key set from its lines. AddName appends to that cached text
 * and queues the whole file again. Ids come from next_, bounded by durableEnd_, the counter value
 * taken to be on disk. ReserveAhead queues a counter one block further and moves durableEnd_ only
 * once the writer no longer holds that write as pending.
 */
#include "server/account_index.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/debug_output.h"
#include "base/name_index.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "server/file_writer.h"


AccountIndex::AccountIndex(FileWriter& files, DataFolder data, int32_t blockSize)
    : files_(files),
      data_(std::move(data)),
      counterPath_(data_.Path("UNIQUE_USER_ID.dat")),
      blockSize_(std::max(blockSize, 2)) {
    // Because wait is set, the first block's counter write is flushed before the constructor
    // returns.
    ReadCounter(true);
    mixedCaseFiles_ = ListMixedCaseUserFiles(data_);
}

void AccountIndex::Reload() {
    // Flushing first means the counter and index files read again below include every write
    // already queued.
    files_.Flush();
    indexFiles_.clear();
    reservePending_ = false;
    // A missing or unreadable counter file therefore starts ids at 1 again, as in a fresh object.
    next_ = 1;
    ReadCounter(false);  // the first new id waits for the reservation, if it comes before it is on disk
    mixedCaseFiles_ = ListMixedCaseUserFiles(data_);
}

void AccountIndex::ReadCounter(bool wait) {
    if (FILE* file = std::fopen(counterPath_.c_str(), "r")) {
        int32_t read = 0;
        // Zero, negative or non-numeric contents leave next_ as it was.
        if (std::fscanf(file, "%" SCNd32, &read) == 1 && read > 0) {
            next_ = read;
        } else {
            DebugPrintLine("AccountIndex: %s holds no number", counterPath_.c_str());
        }
        std::fclose(file);
    }
    // Both ends start at next_, so ReserveAhead finds no room left and queues a new block at once.
    durableEnd_ = requestedEnd_ = next_;
    ReserveAhead(wait);
}

AccountIndex::~AccountIndex() = default;

AccountIndex::IndexFile& AccountIndex::Load(const std::string& path) {
    const auto found = indexFiles_.find(path);
    if (found != indexFiles_.end()) return found->second;
    // The entry is created before the file is opened, so a missing file is cached as empty and is
    // not opened again until Reload.
    IndexFile& index = indexFiles_[path];
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        char line[2048];
        while (ReadLine(file, line, sizeof line)) {
            size_t length = std::strlen(line);
            // A trailing CR is dropped, so it is neither stored nor part of the keys.
            if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
            // Lines after the end marker are ignored. The marker is not kept in body because
            // AddName appends it on every write.
            if (StartsWith(line, kNameIndexEnd, true)) break;
            // body keeps at most kMaxIndexedNameLength characters of a line, while the keys are
            // built from the whole line.
            index.body.append(line, std::min(length, kMaxIndexedNameLength));
            index.body += '\n';
            AddKeys(index, line);
        }
        std::fclose(file);
    }
    return index;
}

void AccountIndex::AddKeys(IndexFile& file, const char* name) {
    file.plain.insert(FoldedName(name));
    file.mapped.insert(LenientNameKey(name));
}

bool AccountIndex::IsNameFree(const char* name) {
    const IndexFile& index = Load(NameIndexPath(name, data_.Path("")));
    // A name counts as taken if either key matches, so names that differ only in case, or only in
    // mapped look-alike letters, collide.
    return index.plain.count(FoldedName(name)) == 0 && index.mapped.count(LenientNameKey(name)) == 0;
}

void AccountIndex::AddName(const char* name) {
    const std::string cleaned = CleanedIndexName(name);
    const std::string path = NameIndexPath(cleaned.c_str(), data_.Path(""));
    IndexFile& index = Load(path);
    index.body += cleaned;
    index.body += '\n';
    AddKeys(index, cleaned.c_str());
    std::string contents;
    contents.reserve(index.body.size() + 40);
    contents = index.body;
    contents += kNameIndexEnd;
    contents += '\n';
    // Behind the user file queued just before, even when an older text of this index waits
    // ahead of it: the index never names an account whose file is not on disk.
    files_.WriteLast(path, std::move(contents));
}

void AccountIndex::ReserveAhead(bool wait) {
    // Until the writer stops reporting the counter write as pending, durableEnd_ keeps its older
    // value.
    if (reservePending_) {
        std::string ignored;
        if (wait) files_.Flush();
        if (files_.Pending(counterPath_, ignored)) return;
        reservePending_ = false;
        durableEnd_ = requestedEnd_;
    }
    // Refill once half a block is used, so the next block is normally on disk before it is needed.
    if (durableEnd_ - next_ >= blockSize_ / 2 || requestedEnd_ == INT32_MAX) return;
    // The new end counts from the larger of next_ and durableEnd_ and stops at INT32_MAX. For
    // example, with a block of 1000, durableEnd_ 1000 and next_ 501, the gap of 499 is below 500,
    // so requestedEnd_ becomes 2000.
    requestedEnd_ = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(std::max(next_, durableEnd_)) + blockSize_, INT32_MAX));
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", requestedEnd_);
    files_.Write(counterPath_, text);
    reservePending_ = true;
    // The recursive call flushes the writer and, once the write is no longer pending, takes the
    // new end as durable.
    if (wait) ReserveAhead(true);
}

std::string AccountIndex::FindUserFile(const char* accountName) {
    return ::FindUserFile(accountName, mixedCaseFiles_, data_);
}

std::string AccountIndex::TakeOtherCaseFile(const char* accountName) {
    if (mixedCaseFiles_.empty()) return {};
    const std::string path = UserFilePath(accountName, data_);
    const size_t slash = path.find_last_of('/');
    // The map is keyed by the lower-case file name alone, the part of the path after its last
    // slash.
    const auto found = mixedCaseFiles_.find(path.substr(slash + 1));
    if (found == mixedCaseFiles_.end()) return {};
    // The entry is erased so the same old file is not handed out a second time.
    std::string other = std::move(found->second);
    mixedCaseFiles_.erase(found);
    return other;
}

int32_t AccountIndex::NextUserId() {
    ReserveAhead(false);
    if (next_ >= durableEnd_) {
        // The burst used a whole block before its successor reached the disk: wait for it.
        ReserveAhead(true);
    }
    if (next_ >= durableEnd_) {
        DebugPrintLine("AccountIndex: could not reserve user ids in %s", counterPath_.c_str());
        durableEnd_ = requestedEnd_;  // the write failed and was logged; hand out ids as before
    }
    const int32_t id = next_;
    if (next_ < INT32_MAX) ++next_;
    // Checked again after taking an id, so a new block is requested as soon as the half-block
    // threshold is crossed.
    ReserveAhead(false);
    return id;
}

// Writes next_ itself rather than a block end, so ReadCounter resumes exactly at the next unused
// id.
void AccountIndex::SaveCounter() {
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", next_);
    files_.Write(counterPath_, text);
}
