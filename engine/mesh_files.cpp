/*
 * Reads and writes meshes as flat triangle lists of MeshVertex, three vertices per triangle with
 * no index buffer. ParseQel and WriteQel handle a binary layout: a little-endian 32-bit vertex
 * count, then 36 bytes per vertex. ParseAse walks whitespace-separated tokens, filling tables of
 * positions and texture pairs, then expanding faces into the list with y and z swapped.
 * SmoothNormals can afterwards replace each vertex normal with the average of the face normals
 * around its exact position.
 */
#include "engine/mesh_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/matrix4.h"

namespace {

// Nine 4-byte fields: six floats for position and normal, the diffuse colour, then u and v.
constexpr size_t kQelVertexBytes = 36;

// The value is little-endian whatever the host's byte order; e.g. bytes 01 02 00 00 read as
// 0x00000201 = 513.
int32_t ReadInt32(const uint8_t* p) {
    uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(value);
}

uint32_t ReadUint32(const uint8_t* p) { return static_cast<uint32_t>(ReadInt32(p)); }

float ReadFloat(const uint8_t* p) {
    const uint32_t bits = ReadUint32(p);
    float value;
    // memcpy reinterprets the bits without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutUint32(out, bits);
}

// The tokens of the text, one at a time.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}
    // Whitespace is only the six ASCII space characters. A token is the run of other bytes up to
    // the next one, returned as a view into text_ without copying.
    bool Next(std::string_view& token) {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return false;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
        token = text_.substr(start, pos_ - start);
        return true;
    }
    bool Skip(int count) {
        std::string_view ignored;
        for (int i = 0; i < count; ++i) {
            if (!Next(ignored)) return false;
        }
        return true;
    }
    bool Integer(long long& value) {
        std::string_view token;
        if (!Next(token)) return false;
        // Only the first 40 characters are converted. A token that is not a number still counts as
        // read and gives 0, and strtoll clamps values beyond the range of long long.
        const std::string copy(token.substr(0, 40));
        value = std::strtoll(copy.c_str(), nullptr, 10);
        return true;
    }
    // Numbers that are not finite read as 0.
    bool Real(float& value) {
        std::string_view token;
        if (!Next(token)) return false;
        const std::string copy(token.substr(0, 80));
        // The token is also cut, here to 80 characters; overflowing literals such as 1e99 become
        // infinity and then 0.
        value = std::strtof(copy.c_str(), nullptr);
        if (!std::isfinite(value)) value = 0.0f;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    std::string_view text_;
    size_t pos_ = 0;
};

bool StartsWith(std::string_view token, std::string_view keyword) {
    // This is a prefix match, so "*MESH_NUMFACES" also matches a longer token that begins with it.
    return token.size() >= keyword.size() && token.compare(0, keyword.size(), keyword) == 0;
}

enum class Keyword {
    NumVertex,
    VertexNormal,
    VertexList,
    Vertex,
    NumTVertex,
    TVertList,
    TVert,
    NumFaces,
    FaceList,
    FaceNormal,
    Transparency,
    Face,
    TFaceList,
    TFace,
    Other
};

// Tested in this order, so that longer keywords win over their prefixes.
Keyword Recognise(std::string_view token) {
    // E.g. "*MESH_VERTEXNORMAL" starts with "*MESH_VERTEX", so it must come first or it would be
    // read as a position.
    static const std::pair<const char*, Keyword> kKeywords[] = {
        {"*MESH_NUMVERTEX", Keyword::NumVertex},       {"*MESH_VERTEXNORMAL", Keyword::VertexNormal},
        {"*MESH_VERTEX_LIST", Keyword::VertexList},    {"*MESH_VERTEX", Keyword::Vertex},
        {"*MESH_NUMTVERTEX", Keyword::NumTVertex},     {"*MESH_TVERTLIST", Keyword::TVertList},
        {"*MESH_TVERT", Keyword::TVert},               {"*MESH_NUMFACES", Keyword::NumFaces},
        {"*MESH_FACE_LIST", Keyword::FaceList},        {"*MESH_FACENORMAL", Keyword::FaceNormal},
        {"*MATERIAL_TRANSPARENCY", Keyword::Transparency}, {"*MESH_FACE", Keyword::Face},
        {"*MESH_TFACELIST", Keyword::TFaceList},       {"*MESH_TFACE", Keyword::TFace},
    };
    // Every keyword starts with '*', so other tokens skip the table.
    if (token.empty() || token[0] != '*') return Keyword::Other;
    for (const auto& [text, keyword] : kKeywords) {
        if (StartsWith(token, text)) return keyword;
    }
    return Keyword::Other;
}

// Negative indices fail before the unsigned cast.
bool InRange(long long index, size_t size) { return index >= 0 && static_cast<unsigned long long>(index) < size; }

struct UvPair {
    float u = 0, v = 0;
};

Vector3 FaceNormal(const MeshVertex* corner) {
    const Vector3 p0{corner[0].x, corner[0].y, corner[0].z};
    const Vector3 p1{corner[1].x, corner[1].y, corner[1].z};
    const Vector3 p2{corner[2].x, corner[2].y, corner[2].z};
    // The result is not normalised here. Its direction follows this operand order, so the corner
    // order of a triangle decides which side it faces.
    return Cross(p2 - p1, p1 - p0);
}

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
               (static_cast<size_t>(k.z) * 83492791u);
    }
};

uint32_t KeyBits(float value) {
    // Keys compare bit patterns, so only exactly equal coordinates share a normal; −0 would
    // otherwise differ from +0 in its sign bit.
    if (value == 0.0f) value = 0.0f;  // −0 and +0 are the same position
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

bool ParseQel(const uint8_t* data, size_t size, std::vector<MeshVertex>& vertices, std::string& reason) {
    vertices.clear();
    if (!data || size < 4) {
        reason = "too short for a vertex count";
        return false;
    }
    const int32_t count = ReadInt32(data);
    // E.g. a count of 4 or of 0 is refused. A count of 3 needs 4 + 3 × 36 = 112 bytes below, and
    // any bytes beyond that are ignored.
    if (count <= 0 || count > kMaxMeshVertices || count % 3 != 0) {
        reason = "vertex count " + std::to_string(count) + " is not a positive multiple of 3 up to " +
                 std::to_string(kMaxMeshVertices);
        return false;
    }
    const size_t needed = 4 + kQelVertexBytes * static_cast<size_t>(count);
    if (size < needed) {
        reason = "holds " + std::to_string(size) + " bytes where " + std::to_string(count) + " vertices need " +
                 std::to_string(needed);
        return false;
    }
    vertices.resize(static_cast<size_t>(count));
    const uint8_t* p = data + 4;
    for (MeshVertex& v : vertices) {
        v.x = ReadFloat(p);
        v.y = ReadFloat(p + 4);
        v.z = ReadFloat(p + 8);
        v.nx = ReadFloat(p + 12);
        v.ny = ReadFloat(p + 16);
        v.nz = ReadFloat(p + 20);
        v.diffuse = ReadUint32(p + 24);
        v.u = ReadFloat(p + 28);
        v.v = ReadFloat(p + 32);
        p += kQelVertexBytes;
    }
    return true;
}

std::vector<uint8_t> WriteQel(const std::vector<MeshVertex>& vertices) {
    std::vector<uint8_t> out;
    out.reserve(4 + kQelVertexBytes * vertices.size());
    // The field order matches ParseQel's offsets 0 to 32 within each record.
    PutUint32(out, static_cast<uint32_t>(vertices.size()));
    for (const MeshVertex& v : vertices) {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz}) PutFloat(out, f);
        PutUint32(out, v.diffuse);
        PutFloat(out, v.u);
        PutFloat(out, v.v);
    }
    return out;
}

bool ParseAse(std::string_view text, std::vector<MeshVertex>& vertices, std::string& reason, int* ignoredEntries) {
    vertices.clear();
    std::vector<Vector3> positions;
    std::vector<UvPair> uvs;
    std::vector<MeshVertex> mesh;
    bool haveFaces = false;
    // Faces fill the list in file order and their own numbers are skipped. Texture faces and
    // normals, by contrast, address faces by number.
    size_t nextFaceVertex = 0;  // where *MESH_FACE writes next
    // Set by *MESH_FACENORMAL; the *MESH_VERTEXNORMAL lines after it fill that face's corners 0, 1
    // and 2 in turn.
    long long currentFace = -1;
    int corner = 0;
    // Applies only to faces read after it, not to those already placed.
    float transparency = 0.0f;
    int ignored = 0;

    // Writes reason only when the count is refused.
    auto count = [&](long long& n, const char* what) {
        if (n < 0 || n > kMaxMeshVertices) {
            reason = std::string("count of ") + what + " " + std::to_string(n) + " is negative or larger than " +
                     std::to_string(kMaxMeshVertices);
            return false;
        }
        return true;
    };
    // Still reports how many entries were ignored before the failure.
    auto fail = [&]() {
        vertices.clear();
        if (ignoredEntries) *ignoredEntries = ignored;
        return false;
    };

    Tokens tokens(text);
    std::string_view token;
    while (tokens.Next(token)) {
        long long n = 0, i = 0, a = 0, b = 0, c = 0;
        float x = 0, y = 0, z = 0;
        switch (Recognise(token)) {
        case Keyword::NumVertex:
            // A missing number after a keyword is not an error; the keyword is simply skipped.
            if (!tokens.Integer(n)) break;
            if (!count(n, "positions")) return fail();
            // A second count resets every position to zero, dropping earlier *MESH_VERTEX entries.
            positions.assign(static_cast<size_t>(n), Vector3{});
            break;
        case Keyword::VertexNormal:
            if (!tokens.Integer(i) || !tokens.Real(x) || !tokens.Real(y) || !tokens.Real(z)) break;
            if (!InRange(currentFace, mesh.size() / 3) || corner > 2) {
                ++ignored;
                break;
            }
            {
                // The normal's own index is read but not used. Only the current face and corner
                // decide where it goes, with y and z swapped as for positions.
                MeshVertex& v = mesh[static_cast<size_t>(currentFace) * 3 + static_cast<size_t>(corner++)];
                v.nx = x;
                v.ny = z;
                v.nz = y;
            }
            break;
        case Keyword::Vertex:
            if (!tokens.Integer(i) || !tokens.Real(x) || !tokens.Real(y) || !tokens.Real(z)) break;
            if (!InRange(i, positions.size())) {
                ++ignored;
                break;
            }
            // File y and z trade places; e.g. 1 2 3 is stored as (1, 3, 2).
            positions[static_cast<size_t>(i)] = {x, z, y};
            break;
        case Keyword::NumTVertex:
            if (!tokens.Integer(n)) break;
            if (!count(n, "texture pairs")) return fail();
            uvs.assign(static_cast<size_t>(n), UvPair{});
            break;
        case Keyword::TVert:
            if (!tokens.Integer(i) || !tokens.Real(x) || !tokens.Real(y)) break;
            if (!InRange(i, uvs.size())) {
                ++ignored;
                break;
            }
            uvs[static_cast<size_t>(i)] = {x, y};
            break;
        case Keyword::NumFaces:
            if (!tokens.Integer(n)) break;
            // count writes reason when it fails. The second test catches counts that count passes,
            // e.g. exactly kMaxMeshVertices faces, whose 3 × n vertices exceed the limit.
            if (!count(n, "faces") || 3 * n > kMaxMeshVertices) {
                if (reason.empty()) reason = "count of faces " + std::to_string(n) + " is too large";
                return fail();
            }
            // A second face count starts the mesh over.
            mesh.assign(static_cast<size_t>(3 * n), MeshVertex{});
            haveFaces = true;
            nextFaceVertex = 0;
            currentFace = -1;
            corner = 0;
            break;
        case Keyword::FaceNormal:
            if (!tokens.Integer(i)) break;
            currentFace = i;
            corner = 0;
            break;
        case Keyword::Transparency:
            if (!tokens.Real(transparency)) break;
            break;
        case Keyword::Face:
            // Skips two tokens, reads a, skips one, reads b, skips one, reads c. Tokens after c
            // are later passed over as Other unless they match a keyword.
            if (!tokens.Skip(2) || !tokens.Integer(a) || !tokens.Skip(1) || !tokens.Integer(b) || !tokens.Skip(1) ||
                !tokens.Integer(c)) {
                break;
            }
            if (nextFaceVertex + 3 > mesh.size() || !InRange(a, positions.size()) || !InRange(b, positions.size()) ||
                !InRange(c, positions.size())) {
                ++ignored;
                // A bad face still takes its three slots, left as default vertices, so later faces
                // stay aligned with the numbers that texture faces and normals use.
                nextFaceVertex = std::min(nextFaceVertex + 3, mesh.size());  // the face keeps its place
                break;
            }
            {
                const float alphaValue = (1.0f - transparency) * 255.0f;
                // Truncated, and kept within a byte whatever the file says.
                const int alpha = alphaValue >= 255.0f ? 255 : alphaValue <= 0.0f ? 0 : static_cast<int>(alphaValue);
                // Red, green and blue are all 255; only alpha varies.
                const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
                for (long long index : {a, b, c}) {
                    MeshVertex& v = mesh[nextFaceVertex++];
                    const Vector3& p = positions[static_cast<size_t>(index)];
                    v.x = p.x;
                    v.y = p.y;
                    v.z = p.z;
                    v.diffuse = colour;
                }
            }
            break;
        case Keyword::TFace:
            if (!tokens.Integer(i) || !tokens.Integer(a) || !tokens.Integer(b) || !tokens.Integer(c)) break;
            if (!InRange(i, mesh.size() / 3) || !InRange(a, uvs.size()) || !InRange(b, uvs.size()) ||
                !InRange(c, uvs.size())) {
                ++ignored;
                break;
            }
            {
                const long long corners[3] = {a, b, c};
                for (int k = 0; k < 3; ++k) {
                    // Texture faces address the face by number, unlike *MESH_FACE, so they may
                    // come before or after that face's positions.
                    MeshVertex& v = mesh[static_cast<size_t>(i) * 3 + static_cast<size_t>(k)];
                    v.u = uvs[static_cast<size_t>(corners[k])].u;
                    v.v = uvs[static_cast<size_t>(corners[k])].v;
                }
            }
            break;
        case Keyword::VertexList:
        case Keyword::TVertList:
        case Keyword::FaceList:
        case Keyword::TFaceList:
        case Keyword::Other:
            break;
        }
    }
    if (ignoredEntries) *ignoredEntries = ignored;
    // A face count of 0 also ends here with "no faces".
    if (!haveFaces || mesh.empty()) {
        reason = "no faces";
        return false;
    }
    vertices = std::move(mesh);
    return true;
}

void SmoothNormals(std::vector<MeshVertex>& vertices) {
    // Vertices past the last whole triangle are left as they are.
    const size_t triangles = vertices.size() / 3;
    struct Shared {
        Vector3 sum;
        int count = 0;
    };
    std::unordered_map<PositionKey, Shared, PositionHash> shared;
    std::vector<Vector3> faceNormals(triangles);
    auto keyOf = [](const MeshVertex& v) { return PositionKey{KeyBits(v.x), KeyBits(v.y), KeyBits(v.z)}; };
    for (size_t t = 0; t < triangles; ++t) {
        faceNormals[t] = Normalise(FaceNormal(&vertices[3 * t]));
        if (Length(faceNormals[t]) == 0.0f) continue;  // degenerate: adds nothing
        // A triangle counts once for a position even when two of its corners share it.
        for (int k = 0; k < 3; ++k) {
            const PositionKey key = keyOf(vertices[3 * t + k]);
            bool seen = false;
            // Compares only against earlier corners of the same triangle.
            for (int j = 0; j < k; ++j) seen = seen || keyOf(vertices[3 * t + j]) == key;
            if (seen) continue;
            Shared& s = shared[key];
            s.sum = s.sum + faceNormals[t];
            ++s.count;
        }
    }
    for (size_t i = 0; i < triangles * 3; ++i) {
        MeshVertex& v = vertices[i];
        const Vector3& own = faceNormals[i / 3];
        Vector3 normal = own;
        auto found = shared.find(keyOf(v));
        if (found != shared.end()) {
            const Shared& s = found->second;
            // When the summed unit normals are shorter than half their count, the faces around the
            // point largely cancel. E.g. two back-to-back faces sum to about 0, against 0.5 × 2 =
            // 1. The vertex then keeps its own face normal, unless that one is degenerate.
            const bool cancels = Length(s.sum) < 0.5f * static_cast<float>(s.count);
            if (!cancels || Length(own) == 0.0f) normal = Normalise(s.sum);
        }
        // A vertex with neither a usable face normal nor a usable shared normal points straight up
        // in y.
        if (Length(normal) == 0.0f) normal = {0.0f, 1.0f, 0.0f};
        v.nx = normal.x;
        v.ny = normal.y;
        v.nz = normal.z;
    }
}
