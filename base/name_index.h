#pragma once
// The account-name index: "names/<key>-names.dat" files, one cleaned name per line, ended
// by a line of 36 asterisks. The key is the first two characters of the cleaned name in
// lower case, any non-letter replaced by 'z', so a key never holds a path separator or dot.

#include <cstddef>
#include <string>

inline constexpr const char* kNameIndexEnd = "************************************";
// Longer lines of an index file are cut to this many characters when it is rewritten.
inline constexpr size_t kMaxIndexedNameLength = 127;

// A name as the index stores it: the word filter with commas turned into '-'.
std::string CleanedIndexName(const char* name);

// The two-character key of a name as given (no cleaning): "Al" -> "al", "7up" -> "zu",
// "x" -> "xz", "" -> "zz".
std::string NameKey(const char* name);

// The index file of a name: folder + "names/" + key of the cleaned name + "-names.dat".
// folder is empty (the working directory) or ends with '/'.
std::string NameIndexPath(const char* name, const std::string& folder = {});

// Whether no name in the index is the same as name (lenient comparison, see word_filter.h).
bool IsNameFree(const char* name, const std::string& folder = {});

// Adds the cleaned name to its index file (written atomically; the "names" folder is made
// when missing). Returns false, with a log line, when the file could not be written.
bool AddName(const char* name, const std::string& folder = {});
