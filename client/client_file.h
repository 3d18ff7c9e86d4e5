#pragma once
// The client's own small files in its working directory (or the folder it was given).

#include <string>

// folder/name, or name itself when folder is empty.
std::string ClientFilePath(const std::string& folder, const char* name);
// The whole file; false when it cannot be opened or read (contents then empty).
bool ReadClientFile(const std::string& path, std::string& contents);
