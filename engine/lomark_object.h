#pragma once
// A small mesh: an unindexed triangle list in one vertex buffer of the device, with the name of
// its texture and a material. It loads from the engine's ".qel" file or from the ASCII scene
// subset, and can be scaled, recoloured and given smooth normals before it is drawn.

#include <string>
#include <vector>

#include "engine/mesh_vertex.h"
#include "engine/render_device.h"

class DrawContext;
class Picture;

class LomarkObject {
public:
    explicit LomarkObject(DrawContext& context);
    ~LomarkObject();
    LomarkObject(const LomarkObject&) = delete;
    LomarkObject& operator=(const LomarkObject&) = delete;

    // A file that cannot be opened leaves the mesh as it was; a file that is not a valid mesh
    // leaves no mesh. Either way a line goes to the debug output and the result is false.
    bool LoadQel(const std::string& fileName);
    bool LoadAse(const std::string& fileName);

    void Scale(float sx, float sy, float sz);
    void SetColour(int red, int green, int blue, int alpha);
    void SmoothNormals();

    // Draws the whole list with the current world, view and projection transforms: the
    // texture given, or else the mesh's own texture from the picture cache; nothing when there
    // is no mesh or no texture.
    void Draw(Picture* texture = nullptr);

    std::string textureName;
    Material material;

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    bool HasBuffer() const { return buffer_ != 0; }

private:
    void Replace(std::vector<MeshVertex> vertices);
    void Release();
    void Upload();

    DrawContext& context_;
    std::vector<MeshVertex> vertices_;
    VertexBufferId buffer_ = 0;
    bool changed_ = false;  // the copy in memory differs from the buffer
};
