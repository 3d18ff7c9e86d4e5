/*
 * Reads a game file into text, dropping every carriage return and zero byte and keeping all other
 * bytes as they are.
 */
#include "client/dialog_text.h"

#include <vector>

#include "engine/game_files.h"

bool ReadDialogText(const std::string& fileName, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(fileName, bytes)) return false;
    text.clear();
    text.reserve(bytes.size());
    for (uint8_t byte : bytes) {
        if (byte != '\r' && byte != 0) text.push_back(static_cast<char>(byte));
    }
    return true;
}
