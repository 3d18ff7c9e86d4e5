/*
 * Reads and writes a player's account file, a line-based text whose path comes from the
 * lower-cased account name in the users folder. Files on disk and texts in memory both go through
 * ReadUserFileFrom, which requires the four header lines (version, id and level, name, password);
 * ReadBody then fills in whatever later fields are present, skipping fields that older versions
 * lack and emptying their pets and designs. UserFileText writes the current layout into memory,
 * and WriteUserFile saves it atomically. ListMixedCaseUserFiles and FindUserFile find files whose
 * names are not lower case, keep the newest when several fold to one name and remove the others.
 */
#include "server/user_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/design_text.h"
#include "model/farm_pet_text.h"
#include "model/text_fields.h"
#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "server/durable_remove.h"

namespace {

std::string Folded(const char* text) {
    std::string folded(text ? text : "");
    // tolower is given an unsigned char, because passing a negative char value is undefined.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

bool ReadTime(FILE* file, CalendarTime& time) {
    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    FieldReader fields(line);
    CalendarTime read;
    // All eight fields must parse; time is assigned only then, so a partial line leaves it
    // unchanged.
    if (!fields.Int(read.year) || !fields.Int(read.month) || !fields.Int(read.day) || !fields.Int(read.dayOfWeek) ||
        !fields.Int(read.hour) || !fields.Int(read.minute) || !fields.Int(read.second) ||
        !fields.Int(read.millisecond)) {
        return false;
    }
    time = read;
    return true;
}

bool ReadOneInt(FILE* file, int32_t& value) {
    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    FieldReader fields(line);
    return fields.Int(value);
}

bool ReadIdList(FILE* file, int32_t (&list)[kPlayerListSize]) {
    char line[kTextLineSize];
    if (!ReadDataLine(file, line, sizeof line)) return false;
    FieldReader fields(line);
    int32_t read[kPlayerListSize] = {};
    for (int32_t& id : read) {
        if (!fields.Int(id)) return false;
    }
    // The list is filled from a temporary only once every id has parsed; sizeof on the array
    // reference covers the whole array.
    std::memcpy(list, read, sizeof list);
    return true;
}

void WriteTime(FILE* file, const CalendarTime& t) {
    WriteFormatted(file, "%d %d %d %d %d %d %d %d\n", t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute,
                   t.second, t.millisecond);
}

void WriteIdList(FILE* file, const int32_t (&list)[kPlayerListSize]) {
    for (int32_t id : list) WriteFormatted(file, "%d ", id);
    WriteFormatted(file, "\n");
}

// Reads the body after the account lines; stops quietly where the file ends early.
void ReadBody(FILE* file, ServerPlayer& player, float version) {
    char line[kTextLineSize];
    // The version is a float read from text, so each threshold is lowered by 1e-6 to let a stored
    // 0.23 that reads as slightly less still count. Files older than 0.23 have no display-name
    // line.
    if (version >= 0.23f - 1e-6f) {
        if (!ReadDataLine(file, line, sizeof line)) return;
        player.SetDisplayName(line);
    }
    if (!ReadDataLine(file, line, sizeof line)) return;
    {
        FieldReader fields(line);
        int32_t money = 0, minutes = 0;
        if (!fields.Int(money)) return;
        player.money_ = money;
        // Played minutes appear from 0.25 on; for older files minutesPlayed_ keeps its previous
        // value.
        if (version >= 0.25f - 1e-6f && fields.Int(minutes)) player.minutesPlayed_ = minutes;
    }
    const bool current = version >= kFileVersion - 1e-6f;
    for (FarmPet& pet : player.pets_) {
        if (!ReadFarmPetText(file, pet, version)) return;
        if (!current) {
            // Each pet read from an older file is emptied and credits 10 money, so three pets add
            // 30.
            pet.age_ = kEmptyPetAge;
            player.money_ += 10;
        }
    }
    for (int slot = 0; slot < kDesignSlotCount; ++slot) {
        int32_t bookId = -1;
        if (!ReadOneInt(file, bookId)) return;
        player.bookIds_[slot] = bookId;
        if (!ReadDesignText(file, player.designs_[slot], version, true)) return;
        // Designs from an older file keep their text but lose their book id, slot marker and
        // owner.
        if (!current) {
            player.bookIds_[slot] = -1;
            player.designs_[slot].slotMarker_ = -1;
            player.designs_[slot].owner_ = -1;
        }
    }
    for (ItemSlot& item : player.items_) {
        if (!ReadItemText(file, item)) return;
    }
    // If the ban line is missing, banEnd_ and banFlag_ keep the values ReadUserFileFrom set before
    // the body.
    if (!ReadTime(file, player.banEnd_)) return;
    if (!ReadOneInt(file, player.banFlag_)) return;
    if (version >= 0.21f - 1e-6f) {
        if (!ReadTime(file, player.objectionDay_)) return;
        if (!ReadOneInt(file, player.objections_)) return;
    }
    if (!ReadIdList(file, player.friends_)) return;
    // The ignore list is the last field, so a failure here needs no early return.
    ReadIdList(file, player.ignored_);
}
}  // namespace

bool IsUsableAccountName(const char* name) {
    // A leading '.' is refused, and together with the refused '/', '\\' and ':' below this keeps
    // the name a single file name inside the users folder.
    if (!name || !name[0] || name[0] == '.') return false;
    bool blank = true;  // a name line of spaces only would be skipped when the file is read
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < ' ' || c == '\\' || c == '/' || c == ':') return false;
        blank = blank && c == ' ';
    }
    return !blank;
}

std::string UserFilePath(const char* accountName, const DataFolder& data) {
    // Folding makes "Bob" and "bob" share the path of bob.usr.
    return data.Path(std::string(kUsersFolder) + "/" + Folded(accountName) + ".usr");
}

namespace {
struct FoundFile {
    std::string path;
    struct timespec modified {};
    bool lowerCase = false;
};

bool Newer(const FoundFile& a, const FoundFile& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec > b.modified.tv_nsec;
    // Only exactly equal modification times reach this line.
    return a.lowerCase && !b.lowerCase;  // the name this server writes wins a tie
}

FoundFile Found(const std::string& path, bool lowerCase) {
    FoundFile file{path, {}, lowerCase};
    struct stat status {};
    // When stat fails, the time stays zero, so that file loses to any file whose time was read.
    if (::stat(path.c_str(), &status) == 0) file.modified = status.st_mtim;
    return file;
}

// Keeps the newest of one account's files and removes the others; returns the one kept.
const FoundFile& KeepNewest(const std::string& folded, std::vector<FoundFile>& files) {
    // Newer is strict, so among files that are equally new the first one listed is kept.
    size_t newest = 0;
    for (size_t i = 1; i < files.size(); ++i) {
        if (Newer(files[i], files[newest])) newest = i;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == newest) continue;
        // A file that cannot be removed is only logged and stays on disk.
        if (RemoveFileDurably(files[i].path)) {
            DebugPrintLine("UserFiles: two files for the account '%s': kept the newer %s, removed %s", folded.c_str(),
                           files[newest].path.c_str(), files[i].path.c_str());
        } else {
            DebugPrintLine("UserFiles: two files for the account '%s': %s is used, the older %s could not be removed",
                           folded.c_str(), files[newest].path.c_str(), files[i].path.c_str());
        }
    }
    return files[newest];
}

bool EndsWithUsr(const std::string& folded) {
    // The size check refuses a bare ".usr" with no account part.
    return folded.size() > 4 && folded.compare(folded.size() - 4, 4, ".usr") == 0;
}
}  // namespace

MixedCaseUserFiles ListMixedCaseUserFiles(const DataFolder& data) {
    const std::string users = data.Path(kUsersFolder);
    std::unordered_map<std::string, std::vector<FoundFile>> byAccount;
    // A folder that cannot be opened yields an empty map.
    if (DIR* folder = opendir(users.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string folded = Folded(entry->d_name);
            const bool lowerCase = folded == entry->d_name;
            if (!EndsWithUsr(folded)) continue;
            // Only the path is recorded here; modification times are read later, and only for
            // accounts that have several files.
            byAccount[folded].push_back({users + "/" + entry->d_name, {}, lowerCase});
        }
        closedir(folder);
    }
    MixedCaseUserFiles files;
    for (auto& [folded, found] : byAccount) {
        // A lone lower-case file needs no entry, because UserFilePath already finds it.
        if (found.size() == 1) {
            if (!found[0].lowerCase) files.emplace(folded, found[0].path);
            continue;
        }
        for (FoundFile& file : found) file = Found(file.path, file.lowerCase);
        const FoundFile& kept = KeepNewest(folded, found);
        // Keys are folded file names with ".usr", the same form FindUserFile looks up.
        if (!kept.lowerCase) files.emplace(folded, kept.path);
    }
    return files;
}

std::string FindUserFile(const char* accountName, MixedCaseUserFiles& mixedCase, const DataFolder& data) {
    const std::string path = UserFilePath(accountName, data);
    const bool lowerExists = access(path.c_str(), F_OK) == 0;
    const std::string folded = Folded(accountName) + ".usr";
    const auto found = mixedCase.find(folded);
    // An empty string means the account has no file.
    if (found == mixedCase.end()) return lowerExists ? path : std::string();
    // The mixed-case file has disappeared since the listing, so its entry is dropped.
    if (access(found->second.c_str(), F_OK) != 0) {
        mixedCase.erase(found);
        return lowerExists ? path : std::string();
    }
    if (!lowerExists) return found->second;
    // With both spellings present, the older file is removed; if the lower-case file wins, the map
    // entry is no longer needed.
    std::vector<FoundFile> both{Found(path, true), Found(found->second, false)};
    const std::string kept = KeepNewest(folded, both).path;
    if (kept == path) mixedCase.erase(found);
    return kept;
}

namespace {
bool ReadUserFileFrom(FILE* file, const std::string& path, ServerPlayer& player, const CalendarTime& now) {
    char line[kTextLineSize];
    float version = 0.0f;
    int32_t userId = 0, level = 0;
    char name[kTextLineSize] = {};
    char password[kTextLineSize] = {};
    // Each step runs only if the previous one succeeded, so a short file stops at its first
    // missing line.
    bool ok = ReadDataLine(file, line, sizeof line) && FieldReader(line).Float(version);
    if (ok) {
        ok = ReadDataLine(file, line, sizeof line);
        FieldReader ids(line);
        ok = ok && ids.Int(userId) && ids.Int(level);
    }
    ok = ok && ReadDataLine(file, name, sizeof name) && ReadDataLine(file, password, sizeof password);
    if (!ok) {
        DebugPrintLine("ReadUserFile(): %s is damaged at its first lines, not loaded", path.c_str());
        // This function owns the stream and closes it on both the failure and the success path.
        std::fclose(file);
        return false;
    }
    player.userId_ = static_cast<uint32_t>(userId);
    player.level_ = level;
    // The file's spelling of the name is adopted only when SameName accepts it; otherwise the name
    // given at login stays.
    if (SameName(name, player.accountName_)) {
        player.SetAccountName(name);
    } else {
        DebugPrintLine("ReadUserFile(): %s names the account '%s'; the typed name is kept", path.c_str(), name);
    }
    player.passwordLine_ = password;
    // These are set before the body is read, so a file that ends before its ban lines leaves the
    // player unbanned.
    player.banEnd_ = now;
    player.banFlag_ = 0;
    ReadBody(file, player, version);
    std::fclose(file);
    // A body that ends early still counts as a successful read.
    return true;
}
}  // namespace

bool ReadUserFile(const std::string& path, ServerPlayer& player, const CalendarTime& now) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    return ReadUserFileFrom(file, path, player, now);
}

bool ReadUserFileText(const std::string& text, ServerPlayer& player, const CalendarTime& now) {
    // An empty text is refused before fmemopen; the cast is only for the API, since the stream is
    // opened for reading.
    if (text.empty()) return false;
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) return false;
    // The label stands in for a path in the log lines.
    return ReadUserFileFrom(file, "(pending save)", player, now);
}

std::string UserFileText(const ServerPlayer& player) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    // If the memory stream cannot be opened, the text is empty.
    if (!file) return {};
    // The current kFileVersion is always written, so the next read takes the current branches of
    // ReadBody, and the fields follow the order ReadBody reads them in.
    WriteFormatted(file, "%f\n%d %d\n", static_cast<double>(kFileVersion), static_cast<int>(player.userId_),
                   player.level_);
    WriteFormatted(file, "%s\n%s\n", player.accountName_, player.passwordLine_.c_str());
    WriteFormatted(file, "%s\n", player.displayName_);
    WriteFormatted(file, "%d %d\n", player.money_, player.minutesPlayed_);
    for (const FarmPet& pet : player.pets_) WriteFarmPetText(file, pet);
    for (int slot = 0; slot < kDesignSlotCount; ++slot) {
        WriteFormatted(file, "%d\n", player.bookIds_[slot]);
        WriteDesignText(file, player.designs_[slot]);
    }
    for (const ItemSlot& item : player.items_) WriteItemText(file, item);
    WriteTime(file, player.banEnd_);
    WriteFormatted(file, "%d\n", player.banFlag_);
    // The objection fields are always written, even though files older than 0.21 lack them.
    WriteTime(file, player.objectionDay_);
    WriteFormatted(file, "%d\n", player.objections_);
    WriteIdList(file, player.friends_);
    WriteIdList(file, player.ignored_);
    std::fclose(file);
    // buffer and size are valid only after fclose; the text is copied out before buffer is freed.
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

bool WriteUserFile(const ServerPlayer& player, const DataFolder& data) {
    // Nothing is written for a player who is not logged in or whose name cannot form a file name.
    if (!player.IsLoggedIn() || !IsUsableAccountName(player.accountName_)) return false;
    // The users folder is created before the atomic write that needs it.
    EnsureFolder(data.Path(kUsersFolder));
    return WriteFileAtomically(UserFilePath(player.accountName_, data), UserFileText(player));
}
