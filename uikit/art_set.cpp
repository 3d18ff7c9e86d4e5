/*
 * Reads an art set, a text list of pictures with screen positions, and draws it. Each entry is a
 * number (0 ends the list), then x and y, then the picture name for the rest of that line.
 * ParseArtSet turns the text into lines and skips those whose name fails the checks. ArtSet::load
 * looks up each picture under "dat\" and keeps the ones found, with their width. draw then shows
 * each kept picture.
 */
#include "uikit/art_set.h"

#include <cctype>
#include <cstdint>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/picture.h"
#include "base/debug_output.h"

namespace {

// Formatted reading of numbers from text, as scanf's "%d" does: white space (line breaks
// included) skipped, an optional sign, then digits.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Leaves pos_ at the first non-blank character when no digit follows. For example, on "-x" the
    // '-' stays unread.
    bool Read(int& value) {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        const size_t digitsStart = p;
        int64_t number = 0;
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
            number = number * 10 + (text_[p] - '0');
            // The cap keeps both the int64 sum and the later cast to int in range.
            if (number > 1000000000) return false;  // no screen position is that far off
            ++p;
        }
        if (p == digitsStart) return false;
        pos_ = p;
        value = static_cast<int>(negative ? -number : number);
        return true;
    }

    // The rest of the line after blanks, without its line break and a carriage return.
    std::string_view RestOfLine() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        std::string_view line = text_.substr(start, pos_ - start);
        // The line break is consumed here, so the next Read starts on the following line.
        if (pos_ < text_.size()) ++pos_;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        return line;
    }

    bool AtEnd() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ >= text_.size();
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Rejects empty or over-long names, names starting with a slash or backslash, any "..", and any
// control character.
bool NameIsSafe(std::string_view name) {
    if (name.empty() || name.size() > kMaxArtSetName) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        if (static_cast<unsigned char>(ch) < 32) return false;
    }
    return true;
}

}  // namespace

// A missing position ends the parse, while a rejected name skips only its own entry. For example,
// "1 10 20 a.png\n0" yields one line {10, 20, "a.png"}.
std::vector<ArtSetLine> ParseArtSet(std::string_view contents, const std::string& fileName) {
    std::vector<ArtSetLine> lines;
    NumberReader reader(contents);
    while (true) {
        int more = 0;
        if (!reader.Read(more)) {
            if (!reader.AtEnd()) {
                DebugPrintLine("Client Error: %s: not a number where an entry starts", fileName.c_str());
            }
            break;
        }
        if (more == 0) break;
        ArtSetLine line;
        if (!reader.Read(line.x) || !reader.Read(line.y)) {
            DebugPrintLine("Client Error: %s: an entry without its position", fileName.c_str());
            break;
        }
        const std::string_view name = reader.RestOfLine();
        if (!NameIsSafe(name)) {
            DebugPrintLine("Client Error: %s: entry at (%d, %d) has an unusable picture name (%zu bytes)",
                           fileName.c_str(), line.x, line.y, name.size());
            continue;
        }
        line.name = std::string(name);
        lines.push_back(std::move(line));
    }
    return lines;
}

int ArtSet::load(const std::string& fileName) {
    // Cleared first, so a file that cannot be read leaves the set empty and the call returns 0.
    entries_.clear();
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(fileName, bytes)) {
        DebugPrintLine("Client Error: no art set %s", fileName.c_str());
        return 0;
    }
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const ArtSetLine& line : ParseArtSet(contents, fileName)) {
        Picture* picture = context_.GetPicture("dat\\" + line.name);
        if (!picture) continue;  // the loader has said why
        entries_.push_back({picture, line.x, line.y, picture->Width()});
    }
    return static_cast<int>(entries_.size());
}

void ArtSet::draw() {
    context_.SetTextureAddress(TextureAddress::Clamp);
    for (const Entry& entry : entries_) {
        // The integer division happens before the cast. A width of 33 gives a half of 16, so an
        // entry at (10, 20) is centered at (26, 36). Both axes are offset by half the width.
        const float half = static_cast<float>(entry.width / 2);
        entry.picture->DrawCentered(static_cast<float>(entry.x) + half, static_cast<float>(entry.y) + half, false);
    }
}
