/*
 * Finds and updates the account-name index files. ReadNames is the only reader: it walks one file
 * line by line, drops a trailing carriage return and stops at the end line or when the visitor
 * returns false. IsNameFree and AddName both pick the file from the key of the cleaned name.
 */
#include "base/name_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"

namespace {
// ASCII only, so the locale cannot change which characters count as letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Calls visit(line) for every name of the index file before the end line; false when the
// file does not exist.
template <typename F>
bool ReadNames(const std::string& path, F&& visit) {
    FILE* file = std::fopen(path.c_str(), "r");
    // Callers ignore the result, so a missing file reads as an index with no names.
    if (!file) return false;
    char line[2048];
    while (ReadLine(file, line, sizeof line)) {
        size_t length = std::strlen(line);
        // ReadLine keeps a carriage return; removing it lets files with CRLF endings compare and
        // rewrite like the others.
        if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
        if (StartsWith(line, kNameIndexEnd, true)) break;
        if (!visit(line)) break;
    }
    std::fclose(file);
    return true;
}
}  // namespace

std::string CleanedIndexName(const char* name) {
    // Two spare bytes, because FilterWords turns an empty name into "A", which needs two bytes.
    std::vector<char> copy(std::strlen(name) + 2, '\0');
    std::strcpy(copy.data(), name);
    FilterWords(copy.data(), kFilterCommas);
    return copy.data();
}

std::string NameKey(const char* name) {
    std::string key = "zz";
    for (size_t i = 0; i < 2 && name[i] != '\0'; ++i) {
        const char c = name[i];
        // c | 0x20 lowers an ASCII letter; "7up" gives '7' -> 'z' and 'u' -> 'u', so "zu".
        key[i] = IsLetter(c) ? static_cast<char>(c | 0x20) : 'z';
    }
    return key;
}

std::string NameIndexPath(const char* name, const std::string& folder) {
    return folder + "names/" + NameKey(CleanedIndexName(name).c_str()) + "-names.dat";
}

bool IsNameFree(const char* name, const std::string& folder) {
    bool free = true;
    ReadNames(NameIndexPath(name, folder), [&](const char* line) {
        if (SameNameLenient(line, name)) free = false;
        // Returning false at the first match ends the scan.
        return free;
    });
    return free;
}

bool AddName(const char* name, const std::string& folder) {
    const std::string cleaned = CleanedIndexName(name);
    const std::string path = folder + "names/" + NameKey(cleaned.c_str()) + "-names.dat";
    std::string contents;
    ReadNames(path, [&](const char* line) {
        // Every stored name is copied back; the old end line never reaches the visitor, so it is
        // written once, after the new name.
        contents.append(line, std::min(std::strlen(line), kMaxIndexedNameLength));
        contents += '\n';
        return true;
    });
    contents += cleaned;
    contents += '\n';
    contents += kNameIndexEnd;
    contents += '\n';
    if (!EnsureFolder(folder + "names")) return false;
    if (!WriteFileAtomically(path, contents)) {
        DebugPrintLine("AddName(): could not write %s", path.c_str());
        return false;
    }
    return true;
}
