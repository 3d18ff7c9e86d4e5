/*
 * Reads and writes the game index: a magic, then length-prefixed records of name, time and CRC-32,
 * all little-endian. ParseGameIndex undoes the name encoding that BuildGameIndex applies, and
 * IsWritableIndexName keeps out names that would not read back unchanged.
 */
#include "launcher/game_index.h"

#include "launcher/launcher_log.h"

#include <cstring>

namespace {
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

bool ParseGameIndex(const uint8_t* data, size_t size, FileList& list) {
    if (size < sizeof kGameIndexMagic || std::memcmp(data, kGameIndexMagic, sizeof kGameIndexMagic) != 0) {
        LauncherLog("index has no FLXINDEX magic (%zu bytes received)", size);
        return false;
    }
    size_t at = sizeof kGameIndexMagic;
    // Reading ends at the end of the data, at an end record, or at a record that runs past the
    // data; each case returns true with what was read so far.
    while (at + 2 <= size) {
        // The 16-bit length is read as signed, so the bytes FF FF give -1, the end record.
        auto length = static_cast<int16_t>(static_cast<uint16_t>(data[at] | data[at + 1] << 8));
        if (length < 0 || length >= kIndexNameFieldEnd) return true;
        at += 2;
        auto fieldLength = static_cast<size_t>(length);
        // The 12 bytes of time halves and checksum must follow the name field.
        if (at + fieldLength + 12 > size) {
            LauncherLog("index ends inside a record; %zu entries read", list.Count());
            return true;
        }
        std::string name;
        if (fieldLength > 2) name.assign(reinterpret_cast<const char*>(data + at + 2), fieldLength - 2);
        // Undoes the +1 that the writer applies to the name's second character.
        if (name.size() >= 2) name[1] = static_cast<char>(name[1] - 1);
        // The name ends at its first zero byte, as a C string would.
        name.resize(std::strlen(name.c_str()));
        at += fieldLength;

        FileEntry entry;
        entry.name = std::move(name);
        entry.timeLow = ReadU32(data + at);
        entry.timeHigh = ReadU32(data + at + 4);
        entry.checksum = ReadU32(data + at + 8);
        at += 12;
        list.Append(std::move(entry));
    }
    return true;
}

bool IsWritableIndexName(const std::string& name) {
    // The limit of 1021 keeps the field (name plus two bytes) at 1023 at most, below the 1024 that
    // the reader takes as the end.
    if (name.empty() || name.size() > kIndexNameFieldEnd - 3) return false;
    if (name.find('\0') != std::string::npos) return false;
    // A 0xFF second byte would wrap to zero when stored one greater, and the reader would cut the
    // name there.
    return name.size() < 2 || static_cast<unsigned char>(name[1]) != 0xFF;
}

std::vector<uint8_t> BuildGameIndex(const std::vector<FileEntry>& entries) {
    std::vector<uint8_t> out(kGameIndexMagic, kGameIndexMagic + sizeof kGameIndexMagic);
    for (const FileEntry& entry : entries) {
        if (!IsWritableIndexName(entry.name)) continue;
        std::string field = ".\\" + entry.name;
        // field[3] is the name's second character, following the two-byte ".\" prefix.
        if (field.size() >= 4) field[3] = static_cast<char>(field[3] + 1);
        auto length = static_cast<uint16_t>(field.size());
        out.push_back(static_cast<uint8_t>(length & 0xFF));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.insert(out.end(), field.begin(), field.end());
        PutU32(out, entry.timeLow);
        PutU32(out, entry.timeHigh);
        PutU32(out, entry.checksum);
    }
    // FF FF is the end record, which the reader sees as length -1.
    out.push_back(0xFF);
    out.push_back(0xFF);
    return out;
}
