/*
 * Keeps a picture as a CPU array of ARGB texels with a matching device texture: FromFile reads and
 * decodes a game file, FromTexels and Blank build one from memory, and pixel edits mark the texels
 * dirty so the next Texture call uploads them. Lock and Unlock bracket a batch of edits, and a
 * render target's contents are read back on Lock. DrawRotated, DrawQuad and DrawFrame all go
 * through DrawQuadUV, which sends one screen-space quad to the context.
 */
#include "engine/picture.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/image_file.h"
#include "base/debug_output.h"

Picture::Picture(DrawContext& context, int width, int height) : context_(context), width_(width), height_(height) {}

Picture::~Picture() {
    if (texture_) context_.Device().DestroyTexture(texture_);
}

std::unique_ptr<Picture> Picture::FromFile(DrawContext& context, const std::string& name, bool colourKey,
                                           bool mipmaps) {
    std::vector<uint8_t> bytes;
    // Each failure is logged with the file name and gives null, never a partial picture.
    if (!ReadGameFile(name, bytes)) {
        DebugPrintLine("Picture Error: cannot read %s", name.c_str());
        return nullptr;
    }
    int width, height;
    std::vector<uint32_t> argb;
    std::string reason;
    if (!DecodeImage(bytes, width, height, argb, reason)) {
        DebugPrintLine("Picture Error: %s is not a picture (%s)", name.c_str(), reason.c_str());
        return nullptr;
    }
    if (colourKey) ApplyColourKey(argb);
    auto picture = FromTexels(context, width, height, std::move(argb), mipmaps);
    if (!picture) {
        DebugPrintLine("Picture Error: no texture for %s (%dx%d)", name.c_str(), width, height);
        return nullptr;
    }
    picture->name_ = name;
    context.Device().NameTexture(picture->texture_, name);
    return picture;
}

std::unique_ptr<Picture> Picture::FromTexels(DrawContext& context, int width, int height, std::vector<uint32_t> argb,
                                             bool mipmaps) {
    // The texel count must match exactly: 4 × 2 needs 8 texels, and any other count or a
    // non-positive side gives null.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return nullptr;
    std::unique_ptr<Picture> picture(new Picture(context, width, height));
    // The texels are kept after the upload, since pixel edits and later re-uploads work on this
    // copy.
    picture->texels_ = std::move(argb);
    picture->texture_ = context.Device().CreateTexture(width, height, picture->texels_.data(), mipmaps);
    if (!picture->texture_) return nullptr;
    return picture;
}

std::unique_ptr<Picture> Picture::Blank(DrawContext& context, int width, int height, bool renderTarget) {
    if (width <= 0 || height <= 0) return nullptr;
    // An ordinary blank picture is all zero texels, which is transparent black.
    if (!renderTarget) return FromTexels(context, width, height, std::vector<uint32_t>(size_t(width) * height, 0), false);
    std::unique_ptr<Picture> picture(new Picture(context, width, height));
    // A render target also gets a zeroed texel array of its size, which Lock overwrites with the
    // device contents.
    picture->texels_.assign(static_cast<size_t>(width) * height, 0);
    picture->renderTarget_ = true;
    picture->texture_ = context.Device().CreateRenderTarget(width, height);
    if (!picture->texture_) {
        DebugPrintLine("Picture Error: no render target of %dx%d", width, height);
        return nullptr;
    }
    return picture;
}

TextureId Picture::Texture() {
    // Uploads only when edits are pending and no Lock is open, so edits made between Lock and
    // Unlock go up once.
    if (dirty_ && !locked_ && texture_) {
        context_.Device().UpdateTexture(texture_, texels_.data());
        dirty_ = false;
    }
    return texture_;
}

void Picture::Lock() {
    if (locked_) return;
    if (renderTarget_) context_.Device().ReadTexture(texture_, texels_);
    locked_ = true;
}

void Picture::Unlock() {
    if (!locked_) return;
    // The flag must be cleared before calling Texture, which would otherwise skip the upload.
    locked_ = false;
    Texture();
}

bool Picture::GetPixel(int x, int y, float& alpha, float& red, float& green, float& blue) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const uint32_t texel = Texel(x, y);
    // Dividing by 256 never gives 1: byte 255 reads as 0.99609375.
    alpha = static_cast<float>(texel >> 24) / 256.0f;
    red = static_cast<float>((texel >> 16) & 255) / 256.0f;
    green = static_cast<float>((texel >> 8) & 255) / 256.0f;
    blue = static_cast<float>(texel & 255) / 256.0f;
    return true;
}

bool Picture::SetPixel(int x, int y, float alpha, float red, float green, float blue) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Truncates after scaling, so only 1.0 gives 255 and 0.999 gives 254.
    auto toByte = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    texels_[static_cast<size_t>(y) * width_ + x] =
        (toByte(alpha) << 24) | (toByte(red) << 16) | (toByte(green) << 8) | toByte(blue);
    dirty_ = true;
    return true;
}

void Picture::Premultiply() {
    for (uint32_t& texel : texels_) {
        const uint32_t a = texel >> 24;
        // Rounds to nearest: colour 200 at alpha 128 becomes 100, and alpha 255 leaves a colour
        // unchanged; alpha itself is kept.
        auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
        texel = (a << 24) | (scale((texel >> 16) & 255) << 16) | (scale((texel >> 8) & 255) << 8) | scale(texel & 255);
    }
    dirty_ = true;
}

void Picture::DrawCentered(float x, float y, bool alphaTest) {
    // The position is truncated and half sizes use integer division: a width of 5 at x = 10.7
    // spans 8 to 13.
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float left = static_cast<float>(ix - width_ / 2);
    const float top = static_cast<float>(iy - height_ / 2);
    context_.DrawStretched(this, left, top, left + static_cast<float>(width_), top + static_cast<float>(height_),
                           0xFFFFFFFFu, alphaTest);
}

void Picture::DrawRotated(float x, float y, float rotation, float scale, int red, int green, int blue, int alpha) {
    const float w = static_cast<float>(width_ / 2);
    const float h = static_cast<float>(height_ / 2);
    // g is the scaled distance from the centre to a corner, and theta is the diagonal's angle from
    // the vertical: for 64 × 32 at scale 1 and rotation 0, the first corner lands at (x-32, y-16).
    const float g = scale * std::sqrt(w * w + h * h);
    const float theta = std::atan2(static_cast<float>(width_), static_cast<float>(height_));
    const float pi = 3.1415927f;
    QuadCorners corners;
    // At rotation 0 the corners come out top-left, top-right, bottom-left, bottom-right, matching
    // the u and v arrays below.
    const float angles[4] = {theta + rotation, rotation - theta, rotation + pi - theta, rotation - pi + theta};
    for (int i = 0; i < 4; ++i) {
        corners.x[i] = x - g * std::sin(angles[i]);
        corners.y[i] = y - g * std::cos(angles[i]);
    }
    const float u[4] = {0, 1, 0, 1};
    const float v[4] = {0, 0, 1, 1};
    DrawQuadUV(corners, u, v, red, green, blue, alpha);
}

void Picture::DrawQuad(const QuadCorners& corners, int red, int green, int blue, int alpha, bool alphaTest) {
    RenderStates states = context_.States();
    states.alphaTest = alphaTest;
    // The alpha test setting stays on the context after the call.
    states.alphaRef = 8;
    context_.SetStates(states);
    const float u[4] = {0, 1, 0, 1};
    const float v[4] = {0, 0, 1, 1};
    DrawQuadUV(corners, u, v, red, green, blue, alpha);
}

void Picture::DrawQuadUV(const QuadCorners& corners, const float u[4], const float v[4], int red, int green,
                         int blue, int alpha) {
    const TextureId texture = Texture();
    if (!texture) return;
    const uint32_t colour = PackColour(red, green, blue, alpha);
    ScreenVertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners.x[i], corners.y[i], 0.0f, 1.0f, colour, u[i], v[i]};
    context_.DrawQuadVertices(vertices, texture);
}

void Picture::DrawFrame(float left, float top, float right, float bottom, int red, int green, int blue, int alpha) {
    // Nine pieces: the corners show the picture's quarters at their own size, the edges stretch
    // its middle row or column between them, and the centre is filled from the point (0.5, 0.5). A
    // 32 × 32 picture framing 0..100 gives 16 × 16 corners and a top edge from x = 16 to 84.
    const float w = static_cast<float>(width_ / 2);
    const float h = static_cast<float>(height_ / 2);
    struct Piece {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    const Piece pieces[9] = {
        {left, top, left + w, top + h, 0.0f, 0.0f, 0.5f, 0.5f},
        {right - w, top, right, top + h, 0.5f, 0.0f, 1.0f, 0.5f},
        {right - w, bottom - h, right, bottom, 0.5f, 0.5f, 1.0f, 1.0f},
        {left, bottom - h, left + w, bottom, 0.0f, 0.5f, 0.5f, 1.0f},
        {left, top + h, left + w, bottom - h, 0.0f, 0.5f, 0.5f, 0.5f},
        {right - w, top + h, right, bottom - h, 0.5f, 0.5f, 1.0f, 0.5f},
        {left + w, top, right - w, top + h, 0.5f, 0.0f, 0.5f, 0.5f},
        {left + w, bottom - h, right - w, bottom, 0.5f, 0.5f, 0.51f, 1.0f},
        {left + w, top + h, right - w, bottom - h, 0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const Piece& piece : pieces) {
        QuadCorners corners{{piece.x0, piece.x1, piece.x0, piece.x1}, {piece.y0, piece.y0, piece.y1, piece.y1}};
        const float u[4] = {piece.u0, piece.u1, piece.u0, piece.u1};
        const float v[4] = {piece.v0, piece.v0, piece.v1, piece.v1};
        DrawQuadUV(corners, u, v, red, green, blue, alpha);
    }
}
