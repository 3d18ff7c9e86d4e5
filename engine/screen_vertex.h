#pragma once
// Vertices and render states shared by the drawing device and everything that draws through it.

#include <cstdint>

// A pre-transformed vertex in screen pixels. Pixel centres lie on whole coordinates (the
// device shifts everything by half a pixel), so a quad from (0, 0) to (W, H) covers pixels
// 0 .. W - 1 and one shifted by -0.5 samples texel centres exactly.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;  // ARGB
    float u = 0, v = 0;
};

constexpr uint32_t PackColour(int red, int green, int blue, int alpha) {
    return (static_cast<uint32_t>(alpha & 255) << 24) | (static_cast<uint32_t>(red & 255) << 16) |
           (static_cast<uint32_t>(green & 255) << 8) | static_cast<uint32_t>(blue & 255);
}

enum class BlendMode : uint8_t { Off, Alpha, Additive };          // Additive: one / one
enum class TextureFilter : uint8_t { Nearest, Linear, LinearMip };
enum class TextureAddress : uint8_t { Wrap, Clamp };
enum class DepthTest : uint8_t { Off, LessEqual };
// Faces that appear clockwise (or counter-clockwise) on the screen are not drawn.
enum class CullMode : uint8_t { None, Clockwise, CounterClockwise };
enum class ShadeMode : uint8_t { Gouraud, Flat };  // Flat: the first vertex's colour
enum class AlphaSource : uint8_t { TextureTimesVertex, Texture };

// The render and texture-stage states the game uses. Stage 0 always multiplies texture colour
// and alpha by the vertex colour; glyph textures are white, so that also gives "texture alpha
// with the vertex colour" for text.
struct RenderStates {
    BlendMode blend = BlendMode::Alpha;
    bool alphaTest = false;  // when on, alpha below alphaRef is not drawn
    uint8_t alphaRef = 8;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    TextureFilter filter = TextureFilter::Nearest;
    TextureAddress address = TextureAddress::Wrap;

    // These apply to the transformed (3D) path only: pre-transformed drawing is never lit or
    // culled and always takes texture × vertex colour and alpha.
    bool lighting = true;
    CullMode cull = CullMode::None;
    ShadeMode shade = ShadeMode::Gouraud;
    AlphaSource alphaSource = AlphaSource::TextureTimesVertex;

    bool operator==(const RenderStates&) const = default;
};

using TextureId = uint32_t;  // 0: none

enum class PrimitiveKind : uint8_t { Triangles, Lines };
