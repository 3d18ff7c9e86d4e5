#pragma once
// The version of the last signed update this game directory took, kept in a small file
// beside the game ("Vuxi..." names are never scanned or replaced by the update run). A
// signed index older than it is refused, so an older update cannot be served again.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kInstalledVersionFile = "VuxiUpdateVersion.txt";

// Nothing when the file is missing or does not hold a version (logged).
std::optional<uint64_t> ReadInstalledVersion(const std::string& gameDirectory);
// Replaces the file whole; false (logged) when it cannot be written.
bool WriteInstalledVersion(const std::string& gameDirectory, uint64_t version);
