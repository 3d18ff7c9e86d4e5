#pragma once
// Removing a file so that the removal survives a crash: unlink, then flush the folder.

#include <string>

// False when the file could not be removed (it is then still there).
bool RemoveFileDurably(const std::string& path);
