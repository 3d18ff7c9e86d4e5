/*
 * An in-memory render device for tests. Textures, render targets and vertex buffers live in maps
 * keyed by ids counted up from next_ and nextBuffer_. Every draw is appended to draws or meshDraws
 * with a copy of its vertices, the current states and a shared sequence number, so tests can
 * compare order across both lists. Query helpers filter those records by texture or name,
 * recompute fixed-function lighting for one mesh vertex, and read drawn text back by matching
 * glyph texture coordinates against a GlyphFont.
 */
#include "tests/support/recording_device.h"

#include <algorithm>
#include <cmath>

#include "engine/glyph_font.h"

// Given texels are copied, width times height of them. Without texels the texture starts all zero.
// The bool argument is ignored, and ids are handed out in order and never reused.
TextureId RecordingDevice::CreateTexture(int width, int height, const uint32_t* argb, bool) {
    Texture& t = textures[next_];
    t.width = width;
    t.height = height;
    if (argb) t.texels.assign(argb, argb + static_cast<size_t>(width) * height);
    else t.texels.assign(static_cast<size_t>(width) * height, 0);
    return next_++;
}

// Copies exactly as many values as the texture already holds, so argb must cover width times
// height. An unknown id throws from at(), and updates counts the calls.
void RecordingDevice::UpdateTexture(TextureId texture, const uint32_t* argb) {
    Texture& t = textures.at(texture);
    t.texels.assign(argb, argb + t.texels.size());
    ++t.updates;
}

// A render target is just a blank texture taking the next texture id.
TextureId RecordingDevice::CreateRenderTarget(int width, int height) {
    return CreateTexture(width, height, nullptr, false);
}

// An unknown id is ignored here, unlike ReadTexture and UpdateTexture, which throw.
void RecordingDevice::NameTexture(TextureId texture, const std::string& name) {
    auto found = textures.find(texture);
    if (found != textures.end()) found->second.name = name;
}

// Always returns true. An unknown id throws instead of returning false.
bool RecordingDevice::ReadTexture(TextureId texture, std::vector<uint32_t>& argb) {
    argb = textures.at(texture).texels;
    return true;
}

// The name is copied at draw time, so a later NameTexture does not change records already made.
void RecordingDevice::Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) {
    std::string name;
    auto found = textures.find(texture);
    if (found != textures.end()) name = found->second.name;
    draws.push_back({kind, texture, name, states_, std::vector<ScreenVertex>(vertices, vertices + count), sequence_++});
}

// Indexed by the enum value. RecordMesh reads slots 0, 1 and 2 as world, view and projection.
void RecordingDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
    transforms[static_cast<int>(kind)] = matrix;
}

const Matrix4& RecordingDevice::Transform(TransformKind kind) const { return transforms[static_cast<int>(kind)]; }

VertexBufferId RecordingDevice::CreateVertexBuffer(const MeshVertex* vertices, int count) {
    // Empty or null input returns 0 without using up an id, so 0 never names a real buffer.
    if (count <= 0 || !vertices) return 0;
    buffers[nextBuffer_].assign(vertices, vertices + count);
    return nextBuffer_++;
}

void RecordingDevice::DrawVertexBuffer(VertexBufferId buffer, int firstVertex, int triangleCount,
                                       TextureId texture) {
    auto found = buffers.find(buffer);
    // A draw the real device would refuse is recorded with no vertices, so tests see it.
    const bool valid = found != buffers.end() && firstVertex >= 0 && triangleCount > 0 &&
                       triangleCount <= maxPrimitiveCount &&
                       static_cast<size_t>(firstVertex) + 3 * static_cast<size_t>(triangleCount) <= found->second.size();
    if (!valid) {
        RecordMesh(nullptr, 0, texture, buffer);
        return;
    }
    RecordMesh(found->second.data() + firstVertex, 3 * triangleCount, texture, buffer);
}

void RecordingDevice::DrawTransformed(const MeshVertex* vertices, int count, TextureId texture) {
    // Buffer 0 marks a direct draw, matching the id CreateVertexBuffer never hands out.
    RecordMesh(vertices, count, texture, 0);
}

// Snapshots the texture name, states, the three transforms, light, ambient and material as they
// stand now, so later state changes leave the record alone.
void RecordingDevice::RecordMesh(const MeshVertex* vertices, int count, TextureId texture, VertexBufferId buffer) {
    RecordedMeshDraw draw;
    draw.texture = texture;
    auto named = textures.find(texture);
    if (named != textures.end()) draw.name = named->second.name;
    draw.states = states_;
    draw.world = transforms[0];
    draw.view = transforms[1];
    draw.projection = transforms[2];
    draw.light = light;
    draw.ambient = ambient;
    draw.material = material;
    draw.buffer = buffer;
    if (vertices && count > 0) draw.vertices.assign(vertices, vertices + count);
    draw.sequence = sequence_++;
    meshDraws.push_back(std::move(draw));
}

// Unlit draws return the vertex colour. Otherwise each colour channel is ambient material ×
// ambient plus diffuse material × light diffuse × facing, clamped and rounded, with alpha taken
// from the diffuse material. Example: ambient material 255, ambient 0x33 (0.2), diffuse material
// and light 255, facing 0.6 gives 0.8 × 255 = 204.
uint32_t RecordingDevice::LitColour(const RecordedMeshDraw& draw, size_t vertex) {
    const MeshVertex& v = draw.vertices.at(vertex);
    if (!draw.states.lighting) return v.diffuse;
    const uint32_t diffuseMaterial = draw.material.coloursFromVertex ? v.diffuse : draw.material.diffuse;
    const uint32_t ambientMaterial = draw.material.coloursFromVertex ? v.diffuse : draw.material.ambient;
    // The normal through the world transform (rotations and translations only keep lengths).
    const Matrix4& w = draw.world;
    // Multiplies the normal by the columns of the upper 3×3 part, so translation drops out.
    const Vector3 normal = Normalise({v.nx * w.m[0][0] + v.ny * w.m[1][0] + v.nz * w.m[2][0],
                                      v.nx * w.m[0][1] + v.ny * w.m[1][1] + v.nz * w.m[2][1],
                                      v.nx * w.m[0][2] + v.ny * w.m[1][2] + v.nz * w.m[2][2]});
    float facing = 0.0f;
    // The negated dot product gives 1 when the normal points straight against the light direction
    // and 0 for surfaces facing away. With the light off, facing stays 0 and only the ambient term
    // remains.
    if (draw.light.enabled) facing = std::max(0.0f, -Dot(normal, Normalise(draw.light.direction)));
    auto channel = [](uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 255) / 255.0f; };
    uint32_t out = diffuseMaterial & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float lit = channel(ambientMaterial, shift) * channel(draw.ambient, shift) +
                          channel(diffuseMaterial, shift) * channel(draw.light.diffuse, shift) * facing;
        out |= static_cast<uint32_t>(std::lround(std::clamp(lit, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    return out;
}

// The pointers refer into meshDraws and can be invalidated by any later draw that grows it.
std::vector<const RecordedMeshDraw*> RecordingDevice::MeshDrawsOf(const std::string& name) const {
    std::vector<const RecordedMeshDraw*> found;
    for (const RecordedMeshDraw& draw : meshDraws) {
        if (draw.name == name) found.push_back(&draw);
    }
    return found;
}

// Joins the vertices of every screen draw with this texture, in recorded order.
std::vector<ScreenVertex> RecordingDevice::VerticesOf(TextureId texture) const {
    std::vector<ScreenVertex> all;
    for (const RecordedDraw& draw : draws) {
        if (draw.texture == texture) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    }
    return all;
}

std::vector<const RecordedDraw*> RecordingDevice::DrawsOf(const std::string& name) const {
    std::vector<const RecordedDraw*> found;
    for (const RecordedDraw& draw : draws) {
        if (draw.name == name) found.push_back(&draw);
    }
    return found;
}

// Unnamed draws are skipped, and repeated names are kept in order.
std::vector<std::string> RecordingDevice::DrawnNames() const {
    std::vector<std::string> names;
    for (const RecordedDraw& draw : draws) {
        if (!draw.name.empty()) names.push_back(draw.name);
    }
    return names;
}

// Rebuilds strings from glyph quads. Each quad's character is found by matching its top-left u, v
// and top-right u against the font cells within 1e-6, with '?' when nothing matches. A glyph joins
// the current run when it has the same top and starts within 0.01 of the previous right edge.
// Example: a glyph ending at x 17.5 followed by one starting at 17.5 on the same row makes one
// string, whose colour is that of its first glyph.
std::vector<DrawnText> RecordingDevice::TextsOf(const GlyphFont& font) const {
    std::vector<DrawnText> texts;
    // A font without a texture yields no texts.
    if (!font.Texture()) return texts;
    // These carry across draw calls, so a string drawn in two calls still joins into one run.
    float lastRight = 0, lastTop = 0;
    for (const RecordedDraw& draw : draws) {
        if (draw.texture != font.Texture()) continue;
        // Six vertices a glyph: top-left, top-right, bottom-left, ...
        for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6) {
            const ScreenVertex& topLeft = draw.vertices[i];
            const ScreenVertex& topRight = draw.vertices[i + 1];
            char ch = '?';
            for (int c = GlyphFont::kFirstChar; c <= GlyphFont::kLastChar; ++c) {
                const GlyphCell& cell = font.Cell(c);
                if (std::fabs(cell.left - topLeft.u) < 1e-6f && std::fabs(cell.top - topLeft.v) < 1e-6f &&
                    std::fabs(cell.right - topRight.u) < 1e-6f) {
                    ch = static_cast<char>(c);
                    break;
                }
            }
            // Reported positions have 0.5 added to the recorded vertex coordinates.
            const float x = topLeft.x + 0.5f, y = topLeft.y + 0.5f;
            if (texts.empty() || y != lastTop || std::fabs(x - lastRight) > 0.01f) {
                texts.push_back({std::string(), x, y, topLeft.colour});
            }
            texts.back().text += ch;
            lastRight = topRight.x + 0.5f;
            lastTop = y;
        }
    }
    return texts;
}

// Separates the runs with '|': "Score" and "12" give "Score|12".
std::string RecordingDevice::AllTextOf(const GlyphFont& font) const {
    std::string all;
    for (const DrawnText& text : TextsOf(font)) {
        if (!all.empty()) all += '|';
        all += text.text;
    }
    return all;
}
