/*
 * Keeps the book of designs as a list in page order, with a map from id to list node, and turns it
 * into text and back. Add puts a new design at the head under an id taken from a counter file, and
 * RecordSale moves a sold entry to the head. StoredRudozeVizo loads the file when it is built and
 * keeps any file it could not read whole under another name. Save writes a snapshot on a
 * std::async thread. Flush collects the outcome of that write, and if the write failed it marks
 * the book changed again.
 */
#include "server/rudoze_vizo_store.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "model/design_text.h"
#include "model/text_fields.h"
#include "base/atomic_file.h"
#include "base/counter_file.h"
#include "base/debug_output.h"

namespace {
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
// A counter file stuck at a used or impossible value must not hang the server (each attempt
// writes the counter file).
constexpr int kIdAttempts = 20;

uint16_t DateField(int32_t value) {
    if (value < 0) return 0;
    // Values out of range are clamped, not wrapped: -1 gives 0 and 70000 gives 65535.
    if (value > 65535) return 65535;
    return static_cast<uint16_t>(value);
}

bool ReadLine(FILE* file, char (&line)[kTextLineSize]) { return ReadDataLine(file, line, kTextLineSize); }

// Reads the lines after an entry's design: sales and flag, then the date.
bool ReadEntryTail(FILE* file, VizoEntry& entry) {
    char line[kTextLineSize];
    if (!ReadLine(file, line)) return false;
    FieldReader counts(line);
    int32_t sales = 0, flag = 0;
    if (!counts.Int(sales) || !counts.Int(flag)) return false;
    if (!ReadLine(file, line)) return false;
    FieldReader date(line);
    int32_t t[8] = {};
    for (int32_t& field : t) {
        if (!date.Int(field)) return false;
    }
    // A negative sale count is read as 0, and any nonzero flag is read as 1.
    entry.sales_ = sales < 0 ? 0 : sales;
    entry.objectionFlag_ = flag != 0 ? 1 : 0;
    entry.date_.year_ = DateField(t[0]);
    entry.date_.month_ = DateField(t[1]);
    entry.date_.day_ = DateField(t[2]);
    entry.date_.dayOfWeek_ = DateField(t[3]);
    entry.date_.hour_ = DateField(t[4]);
    entry.date_.minute_ = DateField(t[5]);
    entry.date_.second_ = DateField(t[6]);
    entry.date_.millisecond_ = DateField(t[7]);
    return true;
}
}  // namespace

int32_t VizoPrice(const VizoEntry& entry, int32_t buyerUserId) {
    // The design's owner buys it for nothing. Anyone else pays the base price plus one per sale,
    // so 10 sales give kVizoBasePrice + 10. A count within kVizoBasePrice of the int32 maximum
    // gives the maximum instead of overflowing.
    if (entry.design_.owner_ == buyerUserId) return 0;
    const int32_t sales = entry.sales_ < 0 ? 0 : entry.sales_;
    return sales > kMaxInt - kVizoBasePrice ? kMaxInt : sales + kVizoBasePrice;
}

int32_t RudozeVizoStore::Add(const PetDesign& design, const StoredTime& now) {
    int32_t id = -1;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const int32_t candidate = NextCounterValue(counterName_.c_str());
        // A value of zero or less, or one already in the book, is skipped and the next counter
        // value is drawn.
        if (candidate > 0 && !byId_.count(candidate)) {
            id = candidate;
            break;
        }
    }
    if (id <= 0) {
        DebugPrintLine("RudozeVizo: %s gives no free book id, design not added", counterName_.c_str());
        return -1;
    }
    VizoEntry entry;
    entry.design_ = design;
    KeepDesignNameOnOneLine(entry.design_);
    entry.date_ = now;
    // A new design goes to the head, so it is shown first on the first page.
    entries_.emplace_front(id, entry);
    // std::list iterators stay valid when other nodes are inserted, erased or spliced. That is why
    // byId_ can hold one for as long as each entry exists.
    byId_[id] = entries_.begin();
    changed_ = true;
    return id;
}

bool RudozeVizoStore::Append(int32_t id, const VizoEntry& entry) {
    // Ids stay unique and positive here. A repeated or non-positive id is refused, and the caller
    // decides what to do with the entry.
    if (id <= 0 || byId_.count(id)) return false;
    entries_.emplace_back(id, entry);
    KeepDesignNameOnOneLine(entries_.back().second.design_);
    byId_[id] = std::prev(entries_.end());
    changed_ = true;
    return true;
}

VizoEntry* RudozeVizoStore::Find(int32_t id) {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second->second;
}

const VizoEntry* RudozeVizoStore::Find(int32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &found->second->second;
}

bool RudozeVizoStore::Remove(int32_t id) {
    const auto found = byId_.find(id);
    if (found == byId_.end()) return false;
    entries_.erase(found->second);
    byId_.erase(found);
    changed_ = true;
    return true;
}

void RudozeVizoStore::MoveToFront(int32_t id) {
    const auto found = byId_.find(id);
    if (found == byId_.end()) return;
    // splice relinks the node without copying it, so the iterator stored in byId_ stays valid and
    // needs no update.
    entries_.splice(entries_.begin(), entries_, found->second);
    changed_ = true;
}

void RudozeVizoStore::RecordSale(int32_t id, const StoredTime& now) {
    VizoEntry* entry = Find(id);
    if (!entry) return;
    if (entry->sales_ < kMaxInt) ++entry->sales_;
    // A sale renews the date and puts the entry first, so the pages list the most recently sold
    // designs first.
    entry->date_ = now;
    MoveToFront(id);
}

void RudozeVizoStore::Clear() {
    entries_.clear();
    byId_.clear();
    changed_ = true;
}

std::string RudozeVizoStore::FileText() const { return FileText(TakeSnapshot()); }

std::string RudozeVizoStore::FileText(const Snapshot& entries) {
    char* buffer = nullptr;
    size_t size = 0;
    // With open_memstream, buffer and size are only valid after fclose, so the string is built
    // after the stream is closed.
    FILE* file = open_memstream(&buffer, &size);
    if (!file) return {};
    WriteFormatted(file, "%f\n", static_cast<double>(kFileVersion));
    for (const auto& [id, entry] : entries) {
        WriteFormatted(file, "%d\n", id);
        WriteDesignText(file, entry.design_);
        WriteFormatted(file, "%d %d\n", entry.sales_, entry.objectionFlag_);
        const StoredTime& t = entry.date_;
        WriteFormatted(file, "%d %d %d %d %d %d %d %d\n", t.year_, t.month_, t.day_, t.dayOfWeek_, t.hour_, t.minute_,
                       t.second_, t.millisecond_);
    }
    // The id 0 line marks the end for LoadText. Add and Append refuse ids of 0 or less, so no
    // entry can be mistaken for it.
    WriteFormatted(file, "0\n");
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

RudozeVizoStore::LoadResult RudozeVizoStore::LoadText(const std::string& text) {
    entries_.clear();
    byId_.clear();
    // After a load, changed_ is false, so nothing is written until the book actually changes.
    changed_ = false;
    if (text.empty()) return LoadResult::Whole;
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) return LoadResult::Damaged;
    char line[kTextLineSize];
    float version = 0.0f;
    if (!ReadLine(file, line) || !FieldReader(line).Float(version)) {
        std::fclose(file);
        DebugPrintLine("RudozeVizo: the book file has no version line, the book starts empty");
        return LoadResult::Damaged;
    }
    // A file of an older version loads nothing. Load then keeps its text under .old.
    if (!VersionAtLeast(version, kFileVersion)) {
        std::fclose(file);
        DebugPrintLine("RudozeVizo: the book file is of an older version, the book starts empty");
        return LoadResult::OlderVersion;
    }
    bool whole = true;
    for (;;) {
        // Reaching the end of the text without the 0 marker still counts as a whole file.
        if (!ReadLine(file, line)) break;  // no end marker: everything before it was whole
        int32_t id = 0;
        if (!FieldReader(line).Int(id)) {
            whole = false;
            break;
        }
        if (id == 0) break;
        VizoEntry entry;
        // An entry that is cut short stops the load. Entries read before it stay, and the result
        // is Damaged.
        if (!ReadDesignText(file, entry.design_, version, true) || !ReadEntryTail(file, entry)) {
            whole = false;
            break;
        }
        // A repeated or non-positive id loses only that one entry and does not mark the file as
        // damaged.
        if (!Append(id, entry)) DebugPrintLine("RudozeVizo: book entry with the id %d dropped (not a free id)", id);
    }
    std::fclose(file);
    // Append set changed_ for each entry. It is reset here because memory now matches the file.
    changed_ = false;
    if (whole) return LoadResult::Whole;
    DebugPrintLine("RudozeVizo: the book file is damaged after %zu entries; the rest is not loaded", entries_.size());
    return LoadResult::Damaged;
}

StoredRudozeVizo::StoredRudozeVizo(const DataFolder& data) : path_(data.Path(kVizoFileName)) {
    // The counter name must be set before Load, because Load ends by moving the counter past the
    // book's highest id.
    store_.SetCounterName(data.Path(kVizoCounterName));
    Load();
}

void StoredRudozeVizo::Load() {
    unreadFile_ = false;
    std::string text;
    std::ifstream in(path_, std::ios::binary);
    const bool opened = static_cast<bool>(in);
    if (opened) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that opens but fails during the read (bad) is treated the same as one that cannot be
    // opened: the book starts empty.
    if (!opened || in.bad()) {
        store_.LoadText({});
        std::error_code ignored;
        // A missing file is a new book; anything else there (unreadable, a loop of links, a
        // read error) may hold designs.
        if (std::filesystem::symlink_status(path_, ignored).type() != std::filesystem::file_type::not_found) {
            unreadFile_ = true;
            DebugPrintLine("RudozeVizo: %s exists but could not be read; the book starts empty and the file is kept",
                           path_.c_str());
        }
        return;
    }
    const RudozeVizoStore::LoadResult result = store_.LoadText(text);
    if (result != RudozeVizoStore::LoadResult::Whole) {
        // The next save replaces the file with what could be read; the original stays here.
        const std::string kept = path_ + (result == RudozeVizoStore::LoadResult::Damaged ? ".damaged" : ".old");
        if (WriteFileAtomically(kept, text)) {
            DebugPrintLine("RudozeVizo: the book file as it was is kept as %s", kept.c_str());
        } else {
            unreadFile_ = true;
            DebugPrintLine("RudozeVizo: %s could not be kept; the book file stays in its place", kept.c_str());
        }
    }
    DebugPrintLine("RudozeVizo: %zu designs in the book", store_.Count());
    KeepCounterAboveBook();
}

void StoredRudozeVizo::KeepCounterAboveBook() const {
    int32_t highest = 0;
    for (const auto& [id, entry] : store_.Entries()) highest = id > highest ? id : highest;
    // An empty book needs nothing. At the int32 maximum, highest + 1 would overflow, so the
    // counter is left as it is.
    if (highest == 0 || highest == kMaxInt) return;
    const std::string counterPath = store_.CounterName() + ".dat";
    int32_t next = 1;
    if (FILE* file = std::fopen(counterPath.c_str(), "r")) {
        char line[kTextLineSize];
        // A counter file that is missing or unreadable counts as 1.
        if (!ReadLine(file, line) || !FieldReader(line).Int(next)) next = 1;
        std::fclose(file);
    }
    // Example: with a highest id of 40 and the counter at 12, the counter is set to 41. A counter
    // at 41 or above is left alone.
    if (next > highest) return;
    DebugPrintLine("RudozeVizo: %s was at %d, below the book's ids; set to %d", counterPath.c_str(), next, highest + 1);
    WriteFileAtomically(counterPath, std::to_string(highest + 1) + "\n");
}

// Waits for a write that is still running to finish.
StoredRudozeVizo::~StoredRudozeVizo() { Flush(); }

bool StoredRudozeVizo::Writing() const {
    // A zero timeout makes this a check that does not block. It is true while the write thread is
    // still running.
    return writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void StoredRudozeVizo::Flush() {
    if (!writing_.valid()) return;
    // get() blocks until the write ends and leaves the future invalid, so each outcome is handled
    // once. A failed write marks the book changed, so a later Save tries again.
    if (!writing_.get()) {
        DebugPrintLine("RudozeVizo: could not write %s, the book stays in memory", path_.c_str());
        store_.MarkChanged();
    }
}

void StoredRudozeVizo::SaveAtShutdown() {
    Flush();
    // Marking the book changed writes it even when nothing changed since the last save. The final
    // Flush then waits for that write to finish.
    store_.MarkChanged();
    Save();
    Flush();
}

void StoredRudozeVizo::PeriodicWork(uint32_t now) {
    // A write still in progress puts the save off to a later call instead of blocking. The timer
    // is armed again for 1000 after each save.
    if (!SaveDue(now) || Writing()) return;
    Save();
    saveTimer_.Arm(1000, now);
}

void StoredRudozeVizo::Save() {
    Flush();
    // The Flush above may have set changed_ again after a failed write, so this check comes after
    // it.
    if (!store_.Changed()) return;
    if (unreadFile_) {
        // An empty book would replace designs that could not be read, so it is not written. A book
        // that is not empty first moves the unread file aside to .unread.
        if (store_.Count() == 0) {
            DebugPrintLine("RudozeVizo: %s could not be read at start; it is not replaced by an empty book",
                           path_.c_str());
            return;
        }
        const std::string aside = path_ + ".unread";
        if (std::rename(path_.c_str(), aside.c_str()) != 0) {
            DebugPrintLine("RudozeVizo: %s could not be read at start nor moved aside; the book is not written",
                           path_.c_str());
            return;
        }
        unreadFile_ = false;
        DebugPrintLine("RudozeVizo: the book file that could not be read is kept as %s", aside.c_str());
    }
    // The book is marked saved before the write starts. Changes made while the thread runs set
    // changed_ again and are written by a later Save, and Flush sets it again if this write fails.
    store_.MarkSaved();
    try {
        // The lambda holds its own copy of the path and the snapshot object, both captured by
        // value.
        writing_ = std::async(std::launch::async, [path = path_, entries = store_.TakeSnapshot()] {
            return WriteFileAtomically(path, RudozeVizoStore::FileText(entries));
        });
    } catch (const std::system_error&) {
        // No thread to be had: write here and now.
        if (!WriteFileAtomically(path_, store_.FileText())) {
            DebugPrintLine("RudozeVizo: could not write %s, the book stays in memory", path_.c_str());
            store_.MarkChanged();
        }
    }
}
