#pragma once
// A screen's background: pictures at places, read from an art-set file under dat/.
//
// The file is plain text: a number; while it is not 0, two numbers x and y and, on the rest of
// the line, a picture file name under dat/; then the next number. Reading stops at the closing
// 0, at the end of the file or at anything that is not a number.

#include <string>
#include <string_view>
#include <vector>

class DrawContext;
class Picture;

inline constexpr size_t kMaxArtSetName = 255;

struct ArtSetLine {
    int x = 0;
    int y = 0;
    std::string name;  // under dat/
};

// The entries of an art-set file's text. Lines with an empty, over-long or path-escaping name
// are dropped with a log line (fileName names the file in it).
std::vector<ArtSetLine> ParseArtSet(std::string_view contents, const std::string& fileName);

class ArtSet {
public:
    struct Entry {
        Picture* picture;
        int x, y, width;
    };

    explicit ArtSet(DrawContext& context) : context_(context) {}

    // Reads the file and loads its pictures; a missing file gives an empty set. Entries whose
    // picture does not load are left out. Returns the number of entries.
    int load(const std::string& fileName);
    // Every picture in file order centred at (x + w / 2, y + w / 2), w being its width, with
    // clamped texture addressing (which stays set for what the screen draws next).
    void draw();

    const std::vector<Entry>& entries() const { return entries_; }

private:
    DrawContext& context_;
    std::vector<Entry> entries_;
};
