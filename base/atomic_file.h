#pragma once
// The one way this project replaces a file: write a temporary file beside it, flush it to
// disk, rename it over the old one and flush the folder. A crash at any moment leaves
// either the old file or the new one, never an empty or half-written file.

#include <string>
#include <string_view>

// Returns false and logs a line when anything fails; the old file is then untouched and
// no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// The temporary file WriteFileAtomically writes beside path: path + ".tmp" + the process id
// + "-" + a counter. A crash can leave one behind.
std::string AtomicTemporaryName(const std::string& path, unsigned processId, unsigned counter);
// Whether a file name has exactly that form (NAME.tmpDIGITS-DIGITS with NAME not empty);
// "joe.tmpfan.usr" or "a.tmp" are ordinary files.
bool IsAtomicTemporaryName(std::string_view fileName);
// Removes the temporaries left in folder (not its subfolders) by a crash; returns how many.
int RemoveAtomicTemporaries(const std::string& folder);

// Reads the whole of a file into text; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& text);

// Creates a folder (and its parents) when it is missing. Returns whether it exists now.
bool EnsureFolder(const std::string& path);

// Turns '\' into '/', so names written as "users\%s.usr" open on this system.
std::string ToLocalPath(std::string_view path);
