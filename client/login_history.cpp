/*
 * Reads and writes the small history file. Read loads the file and Parse splits its first two
 * lines, keeps only ASCII letters and digits in each and cuts it to the name or password length.
 * Write stores only the name followed by an empty line, replacing the file atomically. A failed
 * write is logged and returns false.
 */
#include "client/login_history.h"

#include <cctype>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "client/client_file.h"

namespace {
constexpr size_t kNameLength = 25;
constexpr size_t kPasswordLength = 8;

// The line starting at pos without its line break; pos moves past the break.
std::string_view NextLine(std::string_view contents, size_t& pos) {
    const size_t start = pos;
    while (pos < contents.size() && contents[pos] != '\n' && contents[pos] != '\r') ++pos;
    std::string_view line = contents.substr(start, pos - start);
    // A "\r" followed by "\n" counts as one break; at the end of the contents pos stays put, so
    // later calls give empty lines.
    if (pos < contents.size() && contents[pos] == '\r') ++pos;
    if (pos < contents.size() && contents[pos] == '\n') ++pos;
    return line;
}

std::string KeepLettersAndDigits(std::string_view line, size_t limit) {
    std::string kept;
    for (unsigned char ch : line) {
        // The limit counts kept characters, not characters read: "a-b-c" with limit 2 gives "ab".
        if (kept.size() >= limit) break;
        // The check for values below 128 keeps only ASCII, even where the locale counts other
        // bytes as letters.
        if (std::isalnum(ch) && ch < 128) kept.push_back(static_cast<char>(ch));
    }
    return kept;
}
}  // namespace

LoginHistory LoginHistory::Parse(std::string_view contents) {
    size_t pos = 0;
    LoginHistory history;
    history.name = KeepLettersAndDigits(NextLine(contents, pos), kNameLength);
    history.password = KeepLettersAndDigits(NextLine(contents, pos), kPasswordLength);
    return history;
}

LoginHistory LoginHistory::Read(const std::string& folder) {
    std::string contents;
    // A missing or unreadable file gives an empty history.
    if (!ReadClientFile(ClientFilePath(folder, kFileName), contents)) return {};
    return Parse(contents);
}

bool LoginHistory::Write(const std::string& name, const std::string& folder) {
    if (!WriteFileAtomically(ClientFilePath(folder, kFileName), name + "\n\n")) {
        DebugPrintLine("Client Error: cannot write %s", kFileName);
        return false;
    }
    return true;
}
