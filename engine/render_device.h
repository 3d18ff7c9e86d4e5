#pragma once
// The drawing device the engine draws through. The real one is an OpenGL context in an SDL
// window (gl_render_device.h); tests put a recording device in its place.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/screen_vertex.h"

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Textures hold 32-bit ARGB texels (0xAARRGGBB), rows top to bottom.
    virtual TextureId CreateTexture(int width, int height, const uint32_t* argb, bool mipmaps) = 0;
    virtual void UpdateTexture(TextureId texture, const uint32_t* argb) = 0;
    // A texture that can be drawn into with SetRenderTarget; 0 when the device cannot.
    virtual TextureId CreateRenderTarget(int width, int height) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // The name of the file a texture came from, for devices that report what was drawn.
    virtual void NameTexture(TextureId texture, const std::string& name) {}
    // Draws into texture (a render target) from now on, or into the screen with 0.
    virtual bool SetRenderTarget(TextureId texture) = 0;
    // Copies a render target's texels back (for pixel access after drawing into it).
    virtual bool ReadTexture(TextureId texture, std::vector<uint32_t>& argb) = 0;
    virtual int MaxTextureSize() const = 0;

    virtual void SetStates(const RenderStates& states) = 0;
    virtual const RenderStates& States() const = 0;
    // texture 0 draws untextured, in the vertex colour.
    virtual void Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) = 0;

    virtual void Clear(uint32_t argb, float depth) = 0;
    virtual void Present() = 0;
    // What the current frame shows so far (before Present), ARGB, width × height of the screen.
    virtual bool ReadScreen(std::vector<uint32_t>& argb, int& width, int& height) = 0;
};
