#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Bytes an unprivileged process may still write on the file system holding path.
std::optional<uint64_t> FreeDiskBytes(const std::string& path);
