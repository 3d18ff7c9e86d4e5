#pragma once
// A drawing device that keeps every draw call, for checking what the engine sends without a
// window. Textures made from picture files keep the file's name, so a test can ask which
// pictures were drawn; glyph quads can be read back as text.

#include <map>
#include <string>
#include <vector>

#include "engine/render_device.h"

class GlyphFont;

struct RecordedDraw {
    PrimitiveKind kind;
    TextureId texture;
    std::string name;  // of the texture's picture file, empty for others
    RenderStates states;
    std::vector<ScreenVertex> vertices;
    int sequence = 0;  // position among all draws, pre-transformed and transformed
};

// A draw of the transformed path with everything that decides how it looks.
struct RecordedMeshDraw {
    TextureId texture = 0;
    std::string name;
    RenderStates states;
    Matrix4 world, view, projection;
    DirectionalLight light;
    uint32_t ambient = 0;
    Material material;
    VertexBufferId buffer = 0;  // 0 for DrawTransformed
    std::vector<MeshVertex> vertices;
    int sequence = 0;
};

// A run of glyphs drawn side by side on one line.
struct DrawnText {
    std::string text;
    float x = 0, y = 0;     // top-left of the first glyph (without the text's half-pixel shift)
    uint32_t colour = 0;    // of the first glyph's top edge
};

class RecordingDevice : public RenderDevice {
public:
    TextureId CreateTexture(int width, int height, const uint32_t* argb, bool mipmaps) override;
    void UpdateTexture(TextureId texture, const uint32_t* argb) override;
    TextureId CreateRenderTarget(int width, int height) override;
    void DestroyTexture(TextureId texture) override { textures.erase(texture); }
    void NameTexture(TextureId texture, const std::string& name) override;
    bool SetRenderTarget(TextureId) override { return true; }
    bool ReadTexture(TextureId texture, std::vector<uint32_t>& argb) override;
    int MaxTextureSize() const override { return maxTextureSize; }
    void SetStates(const RenderStates& states) override { states_ = states; }
    const RenderStates& States() const override { return states_; }
    void Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) override;
    void Clear(uint32_t, float) override { ++clears; }
    void Present() override { ++presents; }
    bool ReadScreen(std::vector<uint32_t>&, int&, int&) override { return false; }

    void SetTransform(TransformKind kind, const Matrix4& matrix) override;
    const Matrix4& Transform(TransformKind kind) const override;
    void SetLight(const DirectionalLight& newLight) override { light = newLight; }
    void SetAmbient(uint32_t argb) override { ambient = argb; }
    void SetMaterial(const Material& newMaterial) override { material = newMaterial; }
    VertexBufferId CreateVertexBuffer(const MeshVertex* vertices, int count) override;
    void ReleaseVertexBuffer(VertexBufferId buffer) override { buffers.erase(buffer); }
    void DrawVertexBuffer(VertexBufferId buffer, int firstVertex, int triangleCount, TextureId texture) override;
    void DrawTransformed(const MeshVertex* vertices, int count, TextureId texture) override;
    int MaxPrimitiveCount() const override { return maxPrimitiveCount; }

    // The colour the lighting gives vertex i of a transformed draw (ARGB), before the texture:
    // the vertex colour when lighting is off.
    static uint32_t LitColour(const RecordedMeshDraw& draw, size_t vertex);
    // The transformed draws of the picture file of that name, in order.
    std::vector<const RecordedMeshDraw*> MeshDrawsOf(const std::string& name) const;

    // All triangle vertices drawn with the texture, in order.
    std::vector<ScreenVertex> VerticesOf(TextureId texture) const;
    // The draws of the picture file of that name, in order.
    std::vector<const RecordedDraw*> DrawsOf(const std::string& name) const;
    // The names of the picture files drawn, in drawing order (one per draw call).
    std::vector<std::string> DrawnNames() const;
    // The text drawn in the font, read back from its glyph quads: one entry per run of glyphs
    // that follow each other on a line. A glyph cut by its box reads as '?'.
    std::vector<DrawnText> TextsOf(const GlyphFont& font) const;
    // All of TextsOf joined with '|' between the runs.
    std::string AllTextOf(const GlyphFont& font) const;

    struct Texture {
        int width = 0, height = 0, updates = 0;
        std::vector<uint32_t> texels;
        std::string name;
    };
    std::map<TextureId, Texture> textures;
    std::vector<RecordedDraw> draws;
    std::vector<RecordedMeshDraw> meshDraws;
    std::map<VertexBufferId, std::vector<MeshVertex>> buffers;
    Matrix4 transforms[3];
    DirectionalLight light;
    uint32_t ambient = 0;
    Material material;
    int maxPrimitiveCount = 65535;
    int maxTextureSize = 4096;
    int clears = 0;
    int presents = 0;

private:
    RenderStates states_;
    TextureId next_ = 1;
    VertexBufferId nextBuffer_ = 1;
    int sequence_ = 0;

    void RecordMesh(const MeshVertex* vertices, int count, TextureId texture, VertexBufferId buffer);
};
