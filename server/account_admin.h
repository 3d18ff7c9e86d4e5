#pragma once
// Administration of the accounts in a data folder while no server uses it: list them, set an
// account's level (administrator, player, banned) and reset its password. Each change is
// written atomically as the server writes user files.

#include <cstdint>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "protocol/protocol_constants.h"

struct AccountSummary {
    std::string name;
    uint32_t userId = 0;
    int32_t level = 0;
    int32_t money = 0;
    int32_t minutesPlayed = 0;
};

// Every account with a readable user file, by name; unreadable files are named in skipped.
std::vector<AccountSummary> ListAccounts(const DataFolder& data, std::vector<std::string>& skipped);

// Sets the account's level; false with why in error (no such account, unreadable, unwritable).
bool SetAccountLevel(const DataFolder& data, const std::string& name, AccountLevel level, std::string& error);

// Gives the account a new password (hashed as a login would; only the first 8 characters
// count, as at a login); false with why in error.
bool ResetAccountPassword(const DataFolder& data, const std::string& name, const std::string& password,
                          std::string& error);

// "administrator", "player" or "banned" (as the commands take them); false for anything else.
bool ParseAccountLevel(const std::string& word, AccountLevel& level);
const char* AccountLevelName(int32_t level);
