#pragma once
// The Rudoze Vizo: the shared catalogue of published designs, newest first. A design added
// to the book and a design just bought move to the front. Book ids come from the counter
// "UNIQUE_PETLIB_ID" and are never 0 or negative (0 ends the list in the file, -1 marks a
// design slot that is not in the book).
//
// File layout ("petTemplateLibrary.dat", written whole and atomically): "0.340000" (the
// version), then per entry in list order its book id, the design text block with its owner
// line, "SALES FLAG" and the date as "year month day dayOfWeek hour minute second
// millisecond", then "0". A file older than 0.34 loads as an empty book.

#include <cstddef>
#include <cstdint>
#include <future>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/pet_design.h"
#include "model/stored_time.h"
#include "server/server_services.h"

inline constexpr const char* kVizoFileName = "petTemplateLibrary.dat";
inline constexpr const char* kVizoCounterName = "UNIQUE_PETLIB_ID";
inline constexpr int32_t kVizoBasePrice = 10;
inline constexpr int32_t kVizoPageSize = 25;

struct VizoEntry {
    PetDesign design_;
    int32_t sales_ = 0;           // pets made from the design
    int32_t objectionFlag_ = 0;   // 1 = marked objectionable
    StoredTime date_;             // last sale or addition
};
static_assert(sizeof(VizoEntry) == 2084);

// What a player pays for an entry: sales + 10, nothing for the design's own designer. Never
// negative, however large the sales count.
int32_t VizoPrice(const VizoEntry& entry, int32_t buyerUserId);

class RudozeVizoStore {
public:
    using Book = std::list<std::pair<int32_t, VizoEntry>>;
    using Snapshot = std::vector<std::pair<int32_t, VizoEntry>>;

    RudozeVizoStore() = default;
    RudozeVizoStore(RudozeVizoStore&&) = default;
    RudozeVizoStore& operator=(RudozeVizoStore&&) = default;
    RudozeVizoStore(const RudozeVizoStore&) = delete;  // the id index points into the list
    RudozeVizoStore& operator=(const RudozeVizoStore&) = delete;

    // Adds a copy of the design at the front under a new id from the counter file (ids the
    // book already holds are skipped, so a lost counter file cannot make two entries share
    // one). Returns the id.
    int32_t Add(const PetDesign& design, const StoredTime& now);
    // Adds an entry under a given id at the back (loading). False when the id is not above 0
    // or already used.
    bool Append(int32_t id, const VizoEntry& entry);

    VizoEntry* Find(int32_t id);
    const VizoEntry* Find(int32_t id) const;
    bool Remove(int32_t id);
    void MoveToFront(int32_t id);
    // A sale: one more sale (the count stops at its largest value), the date becomes now and
    // the entry moves to the front.
    void RecordSale(int32_t id, const StoredTime& now);

    const Book& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }
    void Clear();

    std::string FileText() const;
    // A copy of the entries in list order, and its file text (which may be made on any thread).
    Snapshot TakeSnapshot() const { return Snapshot(entries_.begin(), entries_.end()); }
    static std::string FileText(const Snapshot& entries);
    // Reads file text into an empty book. A file older than 0.34 gives an empty book. When the
    // text is damaged, the entries read whole before the damage are kept (with a log line); a
    // missing end marker after a whole entry is not damage.
    enum class LoadResult { Whole, OlderVersion, Damaged };
    LoadResult LoadText(const std::string& text);

    // Whether anything changed since the book was loaded or last saved.
    bool Changed() const { return changed_; }
    // The counter file new ids come from (a name without ".dat").
    void SetCounterName(std::string name) { counterName_ = std::move(name); }
    const std::string& CounterName() const { return counterName_; }
    void MarkChanged() { changed_ = true; }
    void MarkSaved() { changed_ = false; }

private:
    Book entries_;
    std::unordered_map<int32_t, Book::iterator> byId_;
    std::string counterName_ = kVizoCounterName;
    bool changed_ = false;
};

// The catalogue as the server owns it: loaded from its file when made, written when the save
// timer runs out and at shutdown. A save copies the entries and leaves formatting and writing
// the file to a thread of its own, so a large book never stalls the tick; a save asked for
// while the previous one is still being written waits for the next tick.
class StoredRudozeVizo : public RudozeVizo {
public:
    // The book file and its id counter lie in data.
    explicit StoredRudozeVizo(const DataFolder& data = {});
    // Waits for the last save to reach the disk.
    ~StoredRudozeVizo() override;
    void PeriodicWork(uint32_t now) override;
    void Save() override;
    void SaveAtShutdown() override;
    // Waits until the save under way, if any, is on disk; a failed one leaves the book marked
    // as changed, so the next save tries again.
    void Flush();
    RudozeVizoStore* Book() override { return &store_; }

    // Loads the file into an empty book. A damaged or older file is kept beside it as
    // PATH + ".damaged" or PATH + ".old" before a save can overwrite it. A file that exists
    // but cannot be read (or kept) is never replaced by an empty book; once the book holds
    // designs, the first save moves it aside as PATH + ".unread".
    void Load();
    // Whether the file at load existed but could not be read, and is still in its place.
    bool HoldsUnreadFile() const { return unreadFile_; }

private:
    bool Writing() const;
    // A counter file lost or older than the book would hand out ids the book holds: it is set
    // past the highest id at load.
    void KeepCounterAboveBook() const;

    std::string path_;
    RudozeVizoStore store_;
    std::future<bool> writing_;
    bool unreadFile_ = false;
};
