#pragma once
// The account file "users/NAME.usr". Files are stored under the account name folded to
// lower case, so a returning player who types other capitals finds the same file; the
// name line inside keeps the spelling.

#include <string>
#include <unordered_map>

#include "base/calendar_time.h"
#include "base/data_folder.h"
#include "server/server_player.h"

// Whether a typed account name may become part of a file name: not empty, no '\', '/' or
// ':', no character below a space, not beginning with '.', and not spaces only.
bool IsUsableAccountName(const char* name);

inline constexpr const char* kUsersFolder = "users";

// "users/" + the name folded to lower case + ".usr".
std::string UserFilePath(const char* accountName, const DataFolder& data = {});

// The files in "users" whose names are not in lower case (copied in from elsewhere, or
// written by an older server), by their folded names. The server lists the folder once at
// its start; every file it writes itself is named in lower case, and the first save of
// such an account removes its old file. Where one account has two or more files that differ
// only in capitals, the newest is kept, the others removed, and the log says so.
using MixedCaseUserFiles = std::unordered_map<std::string, std::string>;
MixedCaseUserFiles ListMixedCaseUserFiles(const DataFolder& data = {});

// The file holding the account: the folded name, or else a file of mixedCase whose name
// matches ignoring case. Empty when there is none. When both exist, the newer is kept (and
// returned), the older removed, and mixedCase forgets the name.
std::string FindUserFile(const char* accountName, MixedCaseUserFiles& mixedCase, const DataFolder& data = {});

// Reads a user file of any version into player (account fields, pets, designs, items, ban,
// objections, lists). False, with a log line, when the file cannot be opened or its first
// lines cannot be read; the player is then unchanged.
bool ReadUserFile(const std::string& path, ServerPlayer& player, const CalendarTime& now);

// The same from a file's text (a save that is still on its way to the disk).
bool ReadUserFileText(const std::string& text, ServerPlayer& player, const CalendarTime& now);

// The whole file text in the current version.
std::string UserFileText(const ServerPlayer& player);

// Writes the player's file atomically under UserFilePath; false, with a log line, on failure.
bool WriteUserFile(const ServerPlayer& player, const DataFolder& data = {});
