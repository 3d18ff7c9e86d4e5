#pragma once
// The drawing device the engine draws through. The real one is an OpenGL context in an SDL
// window (gl_render_device.h); tests put a recording device in its place.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/matrix4.h"
#include "engine/mesh_vertex.h"
#include "engine/screen_vertex.h"

// The transforms of the transformed path: a vertex goes through world, then view, then
// projection (row vectors, left-handed, y up, clip z between 0 and w).
enum class TransformKind : uint8_t { World, View, Projection };

// One directional light; direction is where the light travels (towards the lit surface).
struct DirectionalLight {
    bool enabled = false;
    uint32_t diffuse = 0xFFFFFFFFu;  // ARGB
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

// The surface's response to light. With coloursFromVertex the vertex colour stands in for both
// the diffuse and the ambient colour.
struct Material {
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t ambient = 0xFFFFFFFFu;
    bool coloursFromVertex = true;
    bool operator==(const Material&) const = default;
};

using VertexBufferId = uint32_t;  // 0: none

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

    // The transformed path: meshes and 3D particles drawn through the world, view and projection
    // transforms, lit per vertex when the lighting state is on (colour = material × (global
    // ambient + light diffuse × max(0, normal · −direction))), culled by the cull state, in
    // the same frame and depth buffer as the pre-transformed drawing.
    virtual void SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
    virtual const Matrix4& Transform(TransformKind kind) const = 0;
    virtual void SetLight(const DirectionalLight& light) = 0;
    virtual void SetAmbient(uint32_t argb) = 0;
    virtual void SetMaterial(const Material& material) = 0;
    // A buffer holding a copy of the vertices; 0 when count is not positive.
    virtual VertexBufferId CreateVertexBuffer(const MeshVertex* vertices, int count) = 0;
    virtual void ReleaseVertexBuffer(VertexBufferId buffer) = 0;
    // Triangle list from firstVertex on; at most MaxPrimitiveCount triangles per call.
    virtual void DrawVertexBuffer(VertexBufferId buffer, int firstVertex, int triangleCount, TextureId texture) = 0;
    // A triangle list straight from memory (particles built anew every frame).
    virtual void DrawTransformed(const MeshVertex* vertices, int count, TextureId texture) = 0;
    virtual int MaxPrimitiveCount() const = 0;

    virtual void Clear(uint32_t argb, float depth) = 0;
    virtual void Present() = 0;
    // What the current frame shows so far (before Present), ARGB, width × height of the screen.
    virtual bool ReadScreen(std::vector<uint32_t>& argb, int& width, int& height) = 0;
};
