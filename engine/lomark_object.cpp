/*
 * Keeps a mesh both as a vertex list in memory and as a device vertex buffer. Scale, SetColour and
 * SmoothNormals edit only the list and set changed_. Draw calls Upload first, so the buffer is
 * rebuilt once before the next draw rather than after every edit. Every buffer change goes through
 * Replace, which frees the old buffer before creating a new one.
 */
#include "engine/lomark_object.h"

#include <algorithm>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/mesh_files.h"
#include "engine/picture.h"
#include "base/debug_output.h"

LomarkObject::LomarkObject(DrawContext& context) : context_(context) {}

// Release goes through context_, so the DrawContext must still exist when the object is destroyed.
LomarkObject::~LomarkObject() { Release(); }

void LomarkObject::Release() {
    if (buffer_) context_.Device().ReleaseVertexBuffer(buffer_);
    buffer_ = 0;
}

void LomarkObject::Replace(std::vector<MeshVertex> vertices) {
    Release();
    vertices_ = std::move(vertices);
    // An empty list leaves buffer_ at 0, which Draw takes as no mesh.
    if (!vertices_.empty()) buffer_ = context_.Device().CreateVertexBuffer(vertices_.data(), VertexCount());
    changed_ = false;
}

void LomarkObject::Upload() {
    if (!changed_) return;
    // Replace takes its list by value, so the move hands vertices_ over and Replace moves it
    // straight back after freeing the old buffer.
    Replace(std::move(vertices_));
}

bool LomarkObject::LoadQel(const std::string& fileName) {
    DebugLog("LomarkObject::Load ");
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(fileName, bytes)) {
        DebugPrintLine("Mesh Error: cannot open %s", fileName.c_str());
        return false;
    }
    std::vector<MeshVertex> vertices;
    std::string reason;
    if (!ParseQel(bytes.data(), bytes.size(), vertices, reason)) {
        DebugPrintLine("Mesh Error: %s: %s; no mesh loaded", fileName.c_str(), reason.c_str());
        Replace({});
        return false;
    }
    Replace(std::move(vertices));
    DebugLog(" DONE\n");
    return true;
}

bool LomarkObject::LoadAse(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(fileName, bytes)) {
        DebugPrintLine("Mesh Error: cannot open %s", fileName.c_str());
        return false;
    }
    std::vector<MeshVertex> vertices;
    std::string reason;
    int ignored = 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool parsed = ParseAse(text, vertices, reason, &ignored);
    // Out-of-range entries are reported even when the rest of the file parsed.
    if (ignored > 0) DebugPrintLine("Mesh Error: %s: %d entries out of range ignored", fileName.c_str(), ignored);
    if (!parsed) {
        DebugPrintLine("Mesh Error: %s: %s; no mesh loaded", fileName.c_str(), reason.c_str());
        Replace({});
        return false;
    }
    Replace(std::move(vertices));
    return true;
}

void LomarkObject::Scale(float sx, float sy, float sz) {
    for (MeshVertex& v : vertices_) {
        v.x *= sx;
        v.y *= sy;
        v.z *= sz;
    }
    changed_ = true;
}

void LomarkObject::SetColour(int red, int green, int blue, int alpha) {
    const uint32_t colour = PackColour(red, green, blue, alpha);
    for (MeshVertex& v : vertices_) v.diffuse = colour;
    changed_ = true;
}

void LomarkObject::SmoothNormals() {
    ::SmoothNormals(vertices_);
    changed_ = true;
}

void LomarkObject::Draw(Picture* texture) {
    Upload();
    if (!buffer_) return;
    if (!texture && !textureName.empty()) texture = context_.GetPicture(textureName);
    if (!texture) return;
    RenderDevice& device = context_.Device();
    device.SetMaterial(material);
    RenderStates states = device.States();
    states.alphaSource = AlphaSource::Texture;
    states.blend = BlendMode::Alpha;
    states.alphaTest = true;
    states.alphaRef = 8;
    states.filter = TextureFilter::LinearMip;
    states.cull = CullMode::Clockwise;
    device.SetStates(states);
    const TextureId id = texture->Texture();
    // Trailing vertices that do not make a whole triangle are not drawn.
    const int triangles = VertexCount() / 3;
    // Draws in batches the device can take, with at least one triangle each. E.g. 5000 triangles
    // with a limit of 2000 start at vertices 0, 6000 and 12000 with 2000, 2000 and 1000 triangles.
    const int batch = std::max(1, device.MaxPrimitiveCount());
    for (int first = 0; first < triangles; first += batch) {
        device.DrawVertexBuffer(buffer_, 3 * first, std::min(batch, triangles - first), id);
    }
}
