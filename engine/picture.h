#pragma once
// A picture: a 32-bit ARGB texture on the drawing device with a copy of its texels in memory
// for pixel access. Pictures draw themselves through the DrawContext that made them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen_vertex.h"

class DrawContext;

struct QuadCorners {
    float x[4];  // top-left, top-right, bottom-left, bottom-right
    float y[4];
};

class Picture {
public:
    // Loads a picture file (the name as the game spells it); with the colour key, opaque black
    // texels become transparent. Null, with one log line, when the file is missing or is not a
    // picture.
    static std::unique_ptr<Picture> FromFile(DrawContext& context, const std::string& name, bool colourKey,
                                             bool mipmaps = true);
    // A blank (transparent black) picture, or one that can be drawn into (null when the device
    // has no render targets).
    static std::unique_ptr<Picture> Blank(DrawContext& context, int width, int height, bool renderTarget);
    static std::unique_ptr<Picture> FromTexels(DrawContext& context, int width, int height,
                                               std::vector<uint32_t> argb, bool mipmaps = true);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The file name as the game spells it; empty for pictures made in memory.
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsRenderTarget() const { return renderTarget_; }

    void DrawCentered(float x, float y, bool alphaTest);
    // Positive rotation turns the picture counter-clockwise on the screen.
    void DrawRotated(float x, float y, float rotation, float scale, int red, int green, int blue, int alpha);
    void DrawQuad(const QuadCorners& corners, int red, int green, int blue, int alpha, bool alphaTest);
    // uv holds the texture coordinates of the four corners, in the corners' order.
    void DrawQuadUV(const QuadCorners& corners, const float u[4], const float v[4], int red, int green, int blue,
                    int alpha);
    // Nine pieces: natural-size corners, edges stretched from the middle row and column.
    void DrawFrame(float left, float top, float right, float bottom, int red, int green, int blue, int alpha);

    // Pixel access. Lock reads a render target's texels back; Unlock sends changes to the
    // device (a picture that was changed without Lock is sent before it is next drawn).
    void Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }
    // Components as byte ÷ 256; false outside the picture.
    bool GetPixel(int x, int y, float& alpha, float& red, float& green, float& blue) const;
    // Components 0 .. 1, stored as × 255; false (nothing changed) outside the picture.
    bool SetPixel(int x, int y, float alpha, float red, float green, float blue);
    uint32_t Texel(int x, int y) const { return texels_[static_cast<size_t>(y) * width_ + x]; }
    const std::vector<uint32_t>& Texels() const { return texels_; }
    // Multiplies every texel's colour by its alpha.
    void Premultiply();

    // The device texture, brought up to date first.
    TextureId Texture();

private:
    Picture(DrawContext& context, int width, int height);

    DrawContext& context_;
    std::string name_;
    int width_;
    int height_;
    std::vector<uint32_t> texels_;
    TextureId texture_ = 0;
    bool renderTarget_ = false;
    bool locked_ = false;
    bool dirty_ = false;
};
