#pragma once
// The drawing device on an OpenGL context of an SDL window. The game's picture is always
// 800 × 600 (or the size asked for); in a full-screen window it is scaled to fit with its
// aspect kept and black bars around it. Quads sharing a texture and states are collected
// and drawn together at the next change, so call order stays the drawing order. Small
// textures also get a copy in a shared atlas texture (with a border of repeated edge texels), so
// that quads of different small pictures can be drawn together: switching textures is what
// costs most, above all in software renderers. Meshes and 3D particles go through the
// fixed-function transform and lighting with the game's matrices converted to OpenGL's clip
// space (gl_transformed_path.cpp).

#include <SDL2/SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/render_device.h"

class GlRenderDevice : public RenderDevice {
public:
    // The window must have a current OpenGL context.
    GlRenderDevice(SDL_Window* window, int screenWidth, int screenHeight);
    ~GlRenderDevice() override;

    TextureId CreateTexture(int width, int height, const uint32_t* argb, bool mipmaps) override;
    void UpdateTexture(TextureId texture, const uint32_t* argb) override;
    TextureId CreateRenderTarget(int width, int height) override;
    void DestroyTexture(TextureId texture) override;
    bool SetRenderTarget(TextureId texture) override;
    bool ReadTexture(TextureId texture, std::vector<uint32_t>& argb) override;
    int MaxTextureSize() const override { return maxTextureSize_; }

    void SetStates(const RenderStates& states) override;
    const RenderStates& States() const override { return states_; }
    void Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) override;

    void Clear(uint32_t argb, float depth) override;
    void Present() override;
    bool ReadScreen(std::vector<uint32_t>& argb, int& width, int& height) override;

    void SetTransform(TransformKind kind, const Matrix4& matrix) override;
    const Matrix4& Transform(TransformKind kind) const override;
    void SetLight(const DirectionalLight& light) override { light_ = light; }
    void SetAmbient(uint32_t argb) override { ambient_ = argb; }
    void SetMaterial(const Material& material) override { material_ = material; }
    VertexBufferId CreateVertexBuffer(const MeshVertex* vertices, int count) override;
    void ReleaseVertexBuffer(VertexBufferId buffer) override;
    void DrawVertexBuffer(VertexBufferId buffer, int firstVertex, int triangleCount, TextureId texture) override;
    void DrawTransformed(const MeshVertex* vertices, int count, TextureId texture) override;
    int MaxPrimitiveCount() const override { return kMaxPrimitiveCount; }

    // The picture's place in the window (letterboxed), for mapping mouse positions back.
    void ViewportRect(int& x, int& y, int& width, int& height) const;
    // Restores the GL states after someone else touched them (the device keeps a shadow).
    void ApplyAllStates();

private:
    struct TextureInfo {
        unsigned glName = 0;
        int width = 0;
        int height = 0;
        bool mipmaps = false;
        unsigned framebuffer = 0;
        TextureFilter filter = TextureFilter::Nearest;
        TextureAddress address = TextureAddress::Wrap;
        bool paramsSet = false;
        TextureId atlasPage = 0;  // the atlas texture holding a copy, or 0
        int atlasX = 0, atlasY = 0;
    };
    struct AtlasPage {
        TextureId texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    struct GlVertex {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };

    struct GlMeshVertex {
        float x, y, z;
        float nx, ny, nz;
        uint8_t r, g, b, a;
        float u, v;
    };

    void Flush();
    static void ConvertMeshVertices(const MeshVertex* in, int count, GlMeshVertex* out);
    void DrawMeshVertices(const GlMeshVertex* vertices, int count, TextureId texture);
    void BeginTransformed(TextureId texture);
    void EndTransformed(TextureId texture);
    void ApplyViewport();
    void ApplyTextureParams(TextureInfo& info);
    void LoadFunctions();
    TextureId CreateGlTexture(int width, int height, const uint32_t* argb, bool mipmaps);
    void PlaceInAtlas(TextureId texture, const uint32_t* argb);
    void CopyToAtlas(const TextureInfo& info, const uint32_t* argb);
    bool AtlasCovers(const TextureInfo& info, const ScreenVertex* vertices, int count) const;

    static constexpr int kAtlasSide = 2048;
    static constexpr int kAtlasLargest = 128;
    static constexpr int kAtlasBorder = 3;
    static constexpr int kMaxPrimitiveCount = 65535;

    SDL_Window* window_;
    int screenWidth_;
    int screenHeight_;
    int maxTextureSize_ = 2048;
    RenderStates states_;
    std::unordered_map<TextureId, TextureInfo> textures_;
    TextureId nextTexture_ = 1;
    TextureId renderTarget_ = 0;
    std::vector<AtlasPage> atlasPages_;

    // The batch being collected.
    std::vector<GlVertex> batch_;
    PrimitiveKind batchKind_ = PrimitiveKind::Triangles;
    TextureId batchTexture_ = 0;

    // The transformed path's state.
    Matrix4 transforms_[3];
    DirectionalLight light_;
    uint32_t ambient_ = 0;
    Material material_;
    std::unordered_map<VertexBufferId, std::vector<GlMeshVertex>> vertexBuffers_;
    VertexBufferId nextVertexBuffer_ = 1;
    std::vector<GlMeshVertex> transformedScratch_;

    // Functions beyond OpenGL 1.1, looked up at start (null when missing).
    void (*generateMipmap_)(unsigned) = nullptr;
    void (*genFramebuffers_)(int, unsigned*) = nullptr;
    void (*deleteFramebuffers_)(int, const unsigned*) = nullptr;
    void (*bindFramebuffer_)(unsigned, unsigned) = nullptr;
    void (*framebufferTexture2D_)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;
    unsigned (*checkFramebufferStatus_)(unsigned) = nullptr;
    void (*provokingVertex_)(unsigned) = nullptr;
};
