/*
 * Loads and saves the tutorial flag string, turning file text into exactly kCount flags so that
 * later index lookups stay in range.
 */
#include "client/tutorial_flags.h"

#include <cctype>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "client/client_file.h"

std::string TutorialFlags::Parse(std::string_view contents) {
    std::string flags(kCount, 'a');
    size_t start = 0;
    while (start < contents.size() && std::isspace(static_cast<unsigned char>(contents[start]))) ++start;
    for (int i = 0; i < kCount && start + i < contents.size(); ++i) {
        const char ch = contents[start + i];
        if (std::isspace(static_cast<unsigned char>(ch))) break;
        // Any character other than 'i' leaves 'a', so a damaged file reads as tips not yet shown.
        if (ch == 'i') flags[i] = 'i';
    }
    return flags;
}

void TutorialFlags::read(const std::string& folder) {
    std::string contents;
    if (!ReadClientFile(ClientFilePath(folder, kFileName), contents)) return;
    flags_ = Parse(contents);
}

bool TutorialFlags::write(const std::string& folder) const {
    if (!WriteFileAtomically(ClientFilePath(folder, kFileName), flags_)) {
        DebugPrintLine("Client Error: cannot write %s", kFileName);
        return false;
    }
    return true;
}
