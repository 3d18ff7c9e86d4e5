#pragma once
// Rules for the names listed in the index. Names use backslash separators; on this system
// they map to '/' paths under the game directory.

#include <optional>
#include <string>
#include <string_view>

// Entries the update run passes over without a word: names beginning with "levels" or
// "Vuxi" (any letter case), and any file of the launcher's own ("Vuxi..." in a folder).
bool IsPassedOverEntryName(std::string_view name);

// Entries that are code the launcher could end up running: the game program ("game",
// "game.exe"), Windows programs and libraries (.exe, .dll), shared objects (.so, .so.N)
// and shell scripts (.sh). Letter case is ignored.
bool IsProgramEntryName(std::string_view name);

// The '/' path of an entry relative to the game directory, or nothing when the name could
// reach outside it or cannot be a file name: empty, absolute, a drive letter, a ".." or
// "." or empty part, control characters, or longer than 255 characters.
std::optional<std::string> EntryRelativePath(std::string_view name);

// The name the local scan gives the same file: ".\" followed by the path with backslashes.
std::string LocalLookupName(std::string_view relativePath);

// base + "vezuzevovovi/" + path, with the path's bytes percent-encoded where a URL needs it.
std::string EntryUrl(const std::string& base, std::string_view relativePath);

// A copy fit for a status line or a terminal: control characters become '?'.
std::string PrintableName(std::string_view name);

inline constexpr const char* kUpdateFolder = "vezuzevovovi/";
inline constexpr const char* kIndexFileName = "gameindex.dat";
inline constexpr const char* kIndexSignatureFileName = "gameindex.dat.sig";
