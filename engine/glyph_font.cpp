/*
 * Rasterises the printable character range of a known font face with FreeType into one square
 * coverage texture and lays out text as textured quads from it. Build renders each glyph into a
 * fixed-height cell, with cells packed left to right in rows, and keeps pixel and normalised
 * texture coordinates for each cell. The image stays in memory, so the texture can be released and
 * made again across device resets. MeasureText and FitText work in texture pixels, while LayOut
 * divides by the scale to get screen pixels.
 */
#include "engine/glyph_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/game_files.h"
#include "engine/render_device.h"
#include "base/debug_output.h"

namespace {

// Owns the FreeType library and face for one Build; the destructor frees the face before the
// library, so every early return cleans up.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

}  // namespace

namespace {
struct ShippedFace {
    const char* name;
    const char* file;
    // The cell height comes from the Windows ascent and descent, as the system's own text
    // would measure it, unless the face's Windows metrics make room for accents and marks far
    // above its printable ASCII: then from its typographic ascent and descent, which the face
    // itself asks renderers to use. Our "Vagabond Bold" is such a face (its Windows metrics
    // are 1.56 em tall against 1.12 typographic), and its lines would not fit the boxes made
    // for them; "Tahoma" matches the original face's metrics and keeps the Windows cell.
    bool typographicCell;
};
constexpr ShippedFace kShippedFaces[] = {
    {"Vagabond Bold", "dat/VAGABNDB.TTF", true},
    {"Tahoma", "dat/tahoma.ttf", false},
};

const ShippedFace* FindShippedFace(const std::string& faceName) {
    for (const ShippedFace& face : kShippedFaces) {
        if (strcasecmp(faceName.c_str(), face.name) == 0) return &face;
    }
    return nullptr;
}
}  // namespace

std::string GlyphFont::FileForFace(const std::string& faceName) {
    const ShippedFace* face = FindShippedFace(faceName);
    return face ? face->file : std::string();
}

int GlyphFont::TextureSideFor(int height) {
    // Example: height 28 gets a 512 texture, and height 13 gets 256.
    if (height > 40) return 1024;
    if (height > 20) return 512;
    return 256;
}

bool GlyphFont::Build(const std::string& faceName, int height, int styleFlags, int maxTextureSize) {
    built_ = false;
    faceName_ = faceName.substr(0, 79);
    height_ = height;
    styleFlags_ = styleFlags;
    image_.clear();
    for (GlyphCell& cell : cells_) cell = GlyphCell{};

    textureSide_ = TextureSideFor(height);
    scale_ = 1.0f;
    // A device limit below the chosen side shrinks the texture to that limit, and scale_ records
    // the ratio. Example: a 512 side with a limit of 256 gives scale 0.5, and LayOut then draws
    // each glyph at twice its texture size.
    if (maxTextureSize > 0 && maxTextureSize < textureSide_) {
        scale_ = static_cast<float>(maxTextureSize) / static_cast<float>(textureSide_);
        textureSide_ = maxTextureSize;
    }

    std::string fileName = FileForFace(faceName);
    if (fileName.empty()) {
        DebugPrintLine("Font Error: no font file for face \"%s\"", faceName_.c_str());
        return false;
    }
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        DebugPrintLine("Font Error: FreeType did not start");
        return false;
    }
    std::string path = ResolveGamePath(fileName);
    if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0) {
        DebugPrintLine("Font Error: cannot load font file %s", path.c_str());
        return false;
    }
    // The character height asked for is -(height × 1.4): an em of that many pixels.
    int em = std::max(1, static_cast<int>(height * 1.4));
    // Example: height 13 gives an em of 18 (13 × 1.4 = 18.2, truncated); height 0 still gets an em
    // of 1.
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(em)) != 0) {
        DebugPrintLine("Font Error: %s has no size %d", path.c_str(), em);
        return false;
    }
    // Converts font units to pixels at this em; it is 0 when the face gives no units per em, which
    // sends the metrics to FreeType's size fallback.
    double unitScale = ft.face->units_per_EM > 0 ? static_cast<double>(em) / ft.face->units_per_EM : 0.0;
    int ascent, descent;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft.face, FT_SFNT_OS2));
    // Non-null here, because FileForFace found the same face above.
    const bool typographicCell = FindShippedFace(faceName)->typographicCell;
    if (os2 && typographicCell && os2->sTypoAscender - os2->sTypoDescender > 0 && unitScale > 0) {
        ascent = static_cast<int>(std::lround(os2->sTypoAscender * unitScale));
        descent = static_cast<int>(std::lround(-os2->sTypoDescender * unitScale));
    } else if (os2 && os2->usWinAscent + os2->usWinDescent > 0 && unitScale > 0) {
        ascent = static_cast<int>(std::lround(os2->usWinAscent * unitScale));
        descent = static_cast<int>(std::lround(os2->usWinDescent * unitScale));
    } else {
        ascent = static_cast<int>(ft.face->size->metrics.ascender >> 6);
        descent = static_cast<int>(-(ft.face->size->metrics.descender >> 6));
    }
    // Every cell shares this height, so the cells in a row line up. Example: ascent 14 and descent
    // 4 give 18.
    const int cellHeight = std::max(1, ascent + descent);

    const int side = textureSide_;
    std::vector<uint8_t> coverage(static_cast<size_t>(side) * side, 0);
    int x = 0, y = 0;
    for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
        int advance = 0;
        FT_GlyphSlot slot = nullptr;
        // NO_BITMAP keeps the outline, so emboldening and slanting act on it before rendering.
        if (FT_Load_Char(ft.face, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            slot = ft.face->glyph;
            if (styleFlags & kStyleBold) FT_GlyphSlot_Embolden(slot);
            if (styleFlags & kStyleItalic) FT_GlyphSlot_Oblique(slot);
            // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest
            // pixel, so 554 becomes 9.
            advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) slot = nullptr;
        }
        // The cell width is the advance, not the bitmap width, so ink outside the advance is cut
        // off when the bitmap is copied below.
        const int width = std::max(0, advance);
        // Starts a new row when the cell and its one-texel gap would pass the right edge; rows are
        // cellHeight + 1 apart.
        if (x + width + 1 > side) {
            x = 0;
            y += cellHeight + 1;
        }
        GlyphCell& cell = cells_[ch - kFirstChar];
        cell.x = x;
        cell.y = y;
        cell.width = width;
        cell.height = cellHeight;
        cell.left = static_cast<float>(x) / side;
        cell.top = static_cast<float>(y) / side;
        cell.right = static_cast<float>(x + width) / side;
        cell.bottom = static_cast<float>(y + cellHeight) / side;
        if (y + cellHeight > side) {
            DebugPrintLine("Font Error: glyphs of %s at height %d do not fit a %d texture", faceName_.c_str(),
                           height, side);
        }
        if (slot && slot->bitmap.buffer && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bitmap = slot->bitmap;
            const int originX = x + slot->bitmap_left;
            // bitmap_top is measured up from the baseline, which sits ascent pixels below the cell
            // top.
            const int originY = y + ascent - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int ty = originY + static_cast<int>(row);
                if (ty < y || ty >= y + cellHeight || ty >= side) continue;
                const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int tx = originX + static_cast<int>(column);
                    if (tx < x || tx >= x + width || tx >= side) continue;
                    uint8_t& target = coverage[static_cast<size_t>(ty) * side + tx];
                    target = std::max<uint8_t>(target, source[column]);
                }
            }
        }
        x += width + 1;
    }

    image_.resize(coverage.size());
    // Each texel is white in its low 24 bits, with the glyph coverage in the top byte.
    for (size_t i = 0; i < coverage.size(); ++i) image_[i] = (static_cast<uint32_t>(coverage[i]) << 24) | 0x00FFFFFFu;
    built_ = true;
    return true;
}

bool GlyphFont::CreateTexture(RenderDevice& device) {
    if (!built_) return false;
    // An existing texture is kept, which lets RecreateFontTextures call this for every font.
    if (texture_) return true;
    texture_ = device.CreateTexture(textureSide_, textureSide_, image_.data(), false);
    if (!texture_) DebugPrintLine("Font Error: no texture for %s", faceName_.c_str());
    return texture_ != 0;
}

void GlyphFont::ReleaseTexture(RenderDevice& device) {
    if (texture_) device.DestroyTexture(texture_);
    texture_ = 0;
}

int GlyphFont::LineHeight() const {
    return built_ ? Cell(' ').height : 0;
}

void GlyphFont::MeasureText(const char* text, int& width, int& height) const {
    width = 0;
    height = 0;
    if (!built_ || !text) return;
    const int lineHeight = LineHeight();
    height = lineHeight;
    int running = 0;
    // Each '\n' adds a line and restarts the running width, and characters outside the range count
    // nothing. Example: "ab\nc" is two lines tall and as wide as the wider of "ab" and "c".
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            height += lineHeight;
            running = 0;
            continue;
        }
        if (*p < kFirstChar || *p > kLastChar) continue;
        running += Cell(*p).width;
        width = std::max(width, running);
    }
}

int GlyphFont::FitText(const char* text, int width, bool wordBreak) const {
    if (!text) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const int length = static_cast<int>(std::strlen(text));
    if (!built_) return length;
    int sum = 0;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] < kFirstChar || bytes[i] > kLastChar) continue;
        sum += Cell(bytes[i]).width;
        if (sum > width) {
            // The index of the first character that overflows equals the count of characters that
            // fit.
            if (!wordBreak) return i;
            // With word breaks, the fit ends at the last space before the overflow, leaving that
            // space out; with no such space nothing fits. Example: with glyphs 5 wide and width
            // 12, "a bc" overflows at 'b' and returns 1.
            for (int j = i - 1; j >= 0; --j) {
                if (bytes[j] == ' ') return j;
            }
            return 0;
        }
    }
    return length;
}

void GlyphFont::LayOut(const char* text, float x, float y, float left, float top, float right, float bottom,
                       const TextColours& colours, std::vector<ScreenVertex>& vertices) const {
    if (!built_ || !text) return;
    const float startX = x;
    // Line step and glyph sizes are divided by scale_, so text keeps the requested size on screen
    // even when the texture was shrunk.
    const float lineStep = static_cast<float>(LineHeight()) / scale_;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            x = startX;
            y += lineStep;
            continue;
        }
        if (*p < kFirstChar || *p > kLastChar) continue;
        const GlyphCell& cell = Cell(*p);
        const float w = static_cast<float>(cell.width) / scale_;
        const float h = static_cast<float>(cell.height) / scale_;
        float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
        // The pen moves even past glyphs that are clipped away, so later glyphs keep their places.
        x += w;
        if (w <= 0 || x1 <= left || x0 >= right || y1 <= top || y0 >= bottom) continue;
        float u0 = cell.left, v0 = cell.top, u1 = cell.right, v1 = cell.bottom;
        // Clipping shrinks the texture rectangle in proportion to the cut.
        if (x0 < left) {
            // Example: a glyph 10 wide that starts 4 left of the box loses 40% of its texture
            // width from u0.
            u0 += (left - x0) / w * (cell.right - cell.left);
            x0 = left;
        }
        if (x1 > right) {
            u1 -= (x1 - right) / w * (cell.right - cell.left);
            x1 = right;
        }
        if (y0 < top) {
            v0 += (top - y0) / h * (cell.bottom - cell.top);
            y0 = top;
        }
        if (y1 > bottom) {
            v1 -= (y1 - bottom) / h * (cell.bottom - cell.top);
            y1 = bottom;
        }
        const float z = 0.9f;
        // Positions are shifted by half a pixel so that texels line up with pixels.
        const ScreenVertex topLeft{x0 - 0.5f, y0 - 0.5f, z, 1.0f, colours.top, u0, v0};
        const ScreenVertex topRight{x1 - 0.5f, y0 - 0.5f, z, 1.0f, colours.top, u1, v0};
        const ScreenVertex bottomLeft{x0 - 0.5f, y1 - 0.5f, z, 1.0f, colours.bottom, u0, v1};
        const ScreenVertex bottomRight{x1 - 0.5f, y1 - 0.5f, z, 1.0f, colours.bottom, u1, v1};
        // Six vertices make two triangles per glyph, matching DrawText's six vertices per glyph in
        // each batch.
        vertices.insert(vertices.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
    }
}
