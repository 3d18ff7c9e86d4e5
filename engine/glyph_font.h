#pragma once
// Text fonts as glyph textures: the printable characters 32 .. 126 of a font file rendered
// once with FreeType into one square texture, each in a cell as wide as its advance and as
// high as the font's ascent plus descent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/screen_vertex.h"

class RenderDevice;

struct GlyphCell {
    int x = 0, y = 0, width = 0, height = 0;  // texture pixels
    float left = 0, top = 0, right = 0, bottom = 0;  // fractions of the texture
};

struct TextColours {
    uint32_t top;     // ARGB at the top edge of every glyph
    uint32_t bottom;  // and at its bottom edge
};

class GlyphFont {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kLastChar = 126;
    static constexpr int kStyleBold = 1;
    static constexpr int kStyleItalic = 2;
    static constexpr int kGlyphsPerBatch = 49;

    // The font file a face name stands for: "Vagabond Bold" and "Tahoma" are shipped under dat/.
    static std::string FileForFace(const std::string& faceName);
    // Texture side for a font height: 1024 above 40, 512 above 20, else 256.
    static int TextureSideFor(int height);

    // Renders the glyph image (no device needed). False, with a log line, when the font file
    // cannot be read; the font then measures and draws nothing.
    bool Build(const std::string& faceName, int height, int styleFlags, int maxTextureSize);
    bool CreateTexture(RenderDevice& device);
    void ReleaseTexture(RenderDevice& device);

    bool IsBuilt() const { return built_; }
    const std::string& FaceName() const { return faceName_; }
    int Height() const { return height_; }
    int TextureWidth() const { return textureSide_; }
    int TextureHeight() const { return textureSide_; }
    float Scale() const { return scale_; }
    TextureId Texture() const { return texture_; }
    const GlyphCell& Cell(int ch) const { return cells_[ch - kFirstChar]; }
    const std::vector<uint32_t>& Image() const { return image_; }

    int LineHeight() const;
    void MeasureText(const char* text, int& width, int& height) const;
    // Where text must be cut to fit into width, as an index into it: without word break, the
    // index of the first character that overflows; with it, the index of the last space before
    // that one (0 if there is none). The whole text's length when everything fits. Characters
    // outside 32 .. 126 have no width (they are never drawn).
    int FitText(const char* text, int width, bool wordBreak) const;

    // Adds the glyph quads of text to vertices (six per glyph), starting at (x, y), clipped to the
    // box. Positions carry the -0.5 pixel shift and z 0.9 of text.
    void LayOut(const char* text, float x, float y, float left, float top, float right, float bottom,
                const TextColours& colours, std::vector<ScreenVertex>& vertices) const;

private:
    std::string faceName_;
    int height_ = 0;
    int styleFlags_ = 0;
    int textureSide_ = 256;
    float scale_ = 1.0f;
    bool built_ = false;
    GlyphCell cells_[kLastChar - kFirstChar + 1];
    std::vector<uint32_t> image_;  // ARGB: white, alpha = coverage
    TextureId texture_ = 0;
};
