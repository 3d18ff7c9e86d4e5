#pragma once
// The account-name index ("names/<key>-names.dat") and the user-id counter
// ("UNIQUE_USER_ID.dat") held in memory, so a burst of new accounts costs the game thread
// no disk waits. Both files are written through the server's FileWriter, which replaces
// them atomically and in the order they were queued. A name index is always queued behind
// everything already waiting (FileWriter::WriteLast), even when an older text of it waits
// ahead, so it never reaches the disk before the user file of an account it names.
//
// User ids are reserved in blocks: the counter file is moved ahead by a whole block and
// ids of a block are handed out only once that file is on disk, so after a crash at any
// moment the file already lies past every id that was handed out (a crash leaves a gap in
// the ids, never a repeat). A clean shutdown writes back the exact next id.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "server/user_file.h"

class FileWriter;

class AccountIndex {
public:
    // The counter ("UNIQUE_USER_ID.dat"), the name index ("names/") and the user files
    // ("users/") lie in data. Reads the counter and reserves the first block.
    explicit AccountIndex(FileWriter& files, DataFolder data = {}, int32_t blockSize = 1000);
    ~AccountIndex();
    AccountIndex(const AccountIndex&) = delete;
    AccountIndex& operator=(const AccountIndex&) = delete;

    // Whether no name in the index is the same as name (the lenient comparison of the
    // name index). An index file is read once, the first time one of its names is asked.
    bool IsNameFree(const char* name);
    // Adds the cleaned name to its index file (written on the writer thread).
    void AddName(const char* name);

    // The account's user file, or "" for a new account. The folder is listed once, when the
    // index is made, for files with capitals in their names (ListMixedCaseUserFiles), so a
    // burst of new accounts does not list it each time.
    std::string FindUserFile(const char* accountName);
    // The file of other capitals the account was loaded from, which its next save in lower
    // case replaces; "" when there is none. The name is forgotten.
    std::string TakeOtherCaseFile(const char* accountName);

    // Forgets what was read and reads the counter, the index files (as they are asked for)
    // and the folder of user files again, as at the start.
    void Reload();

    // The next user id; never one handed out before, in this run or an earlier one.
    int32_t NextUserId();
    // Writes the exact next id into the counter file (on the writer thread).
    void SaveCounter();

private:
    struct IndexFile {
        std::string body;  // one name a line, without the end line
        std::unordered_set<std::string> plain;   // names folded to lower case
        std::unordered_set<std::string> mapped;  // names with look-alike letters mapped, then folded
    };
    IndexFile& Load(const std::string& path);
    void AddKeys(IndexFile& file, const char* name);
    void ReserveAhead(bool wait);
    void ReadCounter(bool wait);

    FileWriter& files_;
    DataFolder data_;
    std::string counterPath_;
    int32_t blockSize_;
    std::unordered_map<std::string, IndexFile> indexFiles_;
    int32_t next_ = 1;           // the next id to hand out
    int32_t durableEnd_ = 1;     // the counter file on disk holds at least this
    int32_t requestedEnd_ = 1;   // the value last queued for the counter file
    bool reservePending_ = false;
    MixedCaseUserFiles mixedCaseFiles_;
};
