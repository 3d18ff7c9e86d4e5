/*
 * Maps index entry names to local paths, lookup names and URLs, and decides which entries to pass
 * over or treat as programs. Names are split on both '\' and '/', and the name tests ignore ASCII
 * letter case.
 */
#include "launcher/entry_names.h"

#include "launcher/game_index.h"

#include <cctype>
#include <vector>

namespace {
// Each byte goes through tolower as an unsigned value, so bytes above 127 never pass a negative
// argument.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Takes the text after the last '\' or '/', so "a\b/c.so" gives "c.so".
std::string_view BaseName(std::string_view name) {
    size_t cut = name.find_last_of("\\/");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// The whole-name test catches top-level names; the base-name test catches "x\Vuxi.cfg" in any
// folder.
bool IsPassedOverEntryName(std::string_view name) {
    return StartsWithNoCase(name, "levels") || StartsWithNoCase(name, "Vuxi") || StartsWithNoCase(BaseName(name), "Vuxi");
}

bool IsProgramEntryName(std::string_view name) {
    std::string_view base = BaseName(name);
    if (EqualsNoCase(base, "game") || EqualsNoCase(base, "game.exe")) return true;
    for (std::string_view suffix : {".exe", ".dll", ".so", ".sh"}) {
        if (EndsWithNoCase(base, suffix)) return true;
    }
    // Catches versioned shared objects such as "libz.so.1", in any letter case.
    return Lowered(base).find(".so.") != std::string::npos;
}

// Rebuilds the name with '/' between its parts, so "data\maps/x.bin" gives "data/maps/x.bin".
std::optional<std::string> EntryRelativePath(std::string_view name) {
    if (name.empty() || name.size() > kMaxEntryNameLength) return std::nullopt;
    // A ':' as the second character marks a drive such as "C:".
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;
    std::string path;
    size_t start = 0;
    // Because start may equal the size, a trailing separator yields one more, empty part, which
    // refuses the name: "a\" fails.
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // An empty first part means the name was absolute.
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        for (char c : part) {
            auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) return std::nullopt;
        }
        if (!path.empty()) path += '/';
        path += part;
        start = end + 1;
    }
    return path;
}

// Turns "a/b" into ".\a\b".
std::string LocalLookupName(std::string_view relativePath) {
    std::string name = ".\\";
    for (char c : relativePath) name += c == '/' ? '\\' : c;
    return name;
}

// Letters, digits and -._~/ stay as they are; every other byte becomes %XX in uppercase hex, so a
// space gives %20.
std::string EntryUrl(const std::string& base, std::string_view relativePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string url = base + kUpdateFolder;
    for (char c : relativePath) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

// Bytes below 0x20 and 0x7F become '?'; bytes above 127 stay as they are.
std::string PrintableName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}
