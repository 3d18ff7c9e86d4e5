#pragma once
// The vertex of meshes and 3D particles: position, normal, ARGB diffuse colour and one pair of
// texture coordinates, 36 bytes, exactly as the ".qel" mesh file stores it.

#include <cstdint>

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t diffuse = 0xFFFFFFFFu;  // ARGB
    float u = 0, v = 0;
};
static_assert(sizeof(MeshVertex) == 36, "a mesh vertex is stored as 36 bytes");

// The flexible-vertex-format code of this layout (position, normal, diffuse, one UV pair).
constexpr uint32_t kMeshVertexFormat = 338;
