/*
 * Offline administration of a data folder's user files. ListAccounts reads every user file in the
 * users folder into a throwaway ServerPlayer and returns summaries sorted by name, collecting the
 * paths it could not read. SetAccountLevel and ResetAccountPassword share one read-change-write
 * path. ReadAccount checks the name and finds the file, including one whose name has capitals. The
 * caller changes one field, then WriteAccount saves to the lower-case path and removes the file of
 * other capitals.
 */
#include "server/account_admin.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/calendar_time.h"
#include "server/password_hash.h"
#include "server/server_player.h"
#include "server/user_file.h"

namespace {
constexpr const char* kUserFileEnding = ".usr";

// The account's record read from its file; null with why in error.
std::unique_ptr<ServerPlayer> ReadAccount(const DataFolder& data, const std::string& name, std::string& path,
                                          std::string& error) {
    // The name is checked before any path is built from it, so a rejected name never reaches the
    // file lookup.
    if (!IsUsableAccountName(name.c_str())) {
        error = "'" + name + "' is not an account name";
        return nullptr;
    }
    // The folder is listed on every call, so an account whose file name has capitals is still
    // found.
    MixedCaseUserFiles mixedCase = ListMixedCaseUserFiles(data);
    path = FindUserFile(name.c_str(), mixedCase, data);
    if (path.empty()) {
        error = "no account '" + name + "'";
        return nullptr;
    }
    // Connection id 0: the record only holds the file's fields and is never tied to a connection
    // here.
    auto player = std::make_unique<ServerPlayer>(0, CurrentCalendarTime());
    player->SetAccountName(name.c_str());
    if (!ReadUserFile(path, *player, CurrentCalendarTime())) {
        error = "cannot read " + path;
        return nullptr;
    }
    return player;
}

// Writes the record in the lower-case file, and removes a file of other capitals it came from.
bool WriteAccount(const DataFolder& data, const ServerPlayer& player, const std::string& readFrom,
                  std::string& error) {
    if (!WriteUserFile(player, data)) {
        error = "cannot write " + UserFilePath(player.accountName_, data);
        return false;
    }
    // The old file is removed only after the lower-case write succeeded, so a failed write leaves
    // the account's original file in place.
    if (readFrom != UserFilePath(player.accountName_, data)) std::remove(readFrom.c_str());
    return true;
}
}  // namespace

// An unknown word leaves level untouched.
bool ParseAccountLevel(const std::string& word, AccountLevel& level) {
    if (word == "administrator") level = AccountLevel::Administrator;
    else if (word == "player") level = AccountLevel::Player;
    else if (word == "banned") level = AccountLevel::Banned;
    else return false;
    return true;
}

// Takes the raw stored integer, so a value outside the enum read from a file gives "other" rather
// than failing.
const char* AccountLevelName(int32_t level) {
    switch (level) {
    case ToInt(AccountLevel::Player): return "player";
    case ToInt(AccountLevel::Administrator): return "administrator";
    case ToInt(AccountLevel::Banned): return "banned";
    default: return "other";
    }
}

std::vector<AccountSummary> ListAccounts(const DataFolder& data, std::vector<std::string>& skipped) {
    std::vector<AccountSummary> accounts;
    const std::string users = data.Path(kUsersFolder);
    DIR* folder = opendir(users.c_str());
    // A missing or unreadable users folder gives an empty list and adds nothing to skipped.
    if (!folder) return accounts;
    while (const dirent* entry = readdir(folder)) {
        const std::string file = entry->d_name;
        // A name of four characters or fewer gives ending 0 and is skipped, which also drops "."
        // and "..". For example, "bob.usr" has size 7, so ending is 3, its last four characters
        // match the suffix, and the name is "bob".
        const size_t ending = file.size() > 4 ? file.size() - 4 : 0;
        if (ending == 0 || file.compare(ending, 4, kUserFileEnding) != 0) continue;
        const std::string name = file.substr(0, ending);
        ServerPlayer player(0, CurrentCalendarTime());
        player.SetAccountName(name.c_str());
        if (!ReadUserFile(users + "/" + file, player, CurrentCalendarTime())) {
            skipped.push_back(users + "/" + file);
            continue;
        }
        accounts.push_back({name, player.userId_, player.level_, player.money_, player.minutesPlayed_});
    }
    closedir(folder);
    // readdir order is unspecified, so the result is sorted. The byte-wise string comparison puts
    // capitals before lower case.
    std::sort(accounts.begin(), accounts.end(),
              [](const AccountSummary& a, const AccountSummary& b) { return a.name < b.name; });
    return accounts;
}

bool SetAccountLevel(const DataFolder& data, const std::string& name, AccountLevel level, std::string& error) {
    std::string path;
    const std::unique_ptr<ServerPlayer> player = ReadAccount(data, name, path, error);
    if (!player) return false;
    player->level_ = ToInt(level);
    return WriteAccount(data, *player, path, error);
}

bool ResetAccountPassword(const DataFolder& data, const std::string& name, const std::string& password,
                          std::string& error) {
    if (password.empty()) {
        error = "the password is empty";
        return false;
    }
    std::string path;
    const std::unique_ptr<ServerPlayer> player = ReadAccount(data, name, path, error);
    if (!player) return false;
    // A login compares the first 8 characters typed.
    const std::string counted = password.substr(0, kPasswordSize - 1);
    player->passwordLine_ = HashPassword(counted.c_str());
    // An empty line means hashing failed; nothing is written, so the account keeps its old
    // password.
    if (player->passwordLine_.empty()) {
        error = "cannot hash the password (out of memory?)";
        return false;
    }
    return WriteAccount(data, *player, path, error);
}
