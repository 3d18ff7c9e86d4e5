#pragma once
// The two mesh files: the engine's binary ".qel" (an int32 vertex count N, then N vertices of
// 36 bytes, three per triangle, little-endian) and the subset of the ASCII scene export that the
// game reads. Both give an unindexed triangle list; nothing here touches the drawing device, so
// the readers can be fed any bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh_vertex.h"

// Largest mesh either reader accepts: 65536 triangles.
constexpr int kMaxMeshVertices = 3 * 65536;

// False with a reason (and no vertices) unless 0 < N ≤ kMaxMeshVertices, N is a multiple of 3
// and all N vertices are there. Bytes after the last vertex are ignored.
bool ParseQel(const uint8_t* data, size_t size, std::vector<MeshVertex>& vertices, std::string& reason);
std::vector<uint8_t> WriteQel(const std::vector<MeshVertex>& vertices);

// Reads the text as whitespace-separated tokens; each keyword is recognised by prefix, longer
// keywords before their prefixes, and y and z are swapped (the file is z-up). Entries whose
// index lies outside their list, or that come before their list's count, are left out and
// counted in ignoredEntries. False with a reason (and no vertices) when there is no face count,
// or a count is negative or larger than a mesh can be.
bool ParseAse(std::string_view text, std::vector<MeshVertex>& vertices, std::string& reason,
              int* ignoredEntries = nullptr);

// Every vertex gets the normalised sum of the unit normals of the triangles that have a corner
// at exactly its position; where those cancel out (the sum shorter than half their number) it
// keeps its own triangle's normal. Degenerate triangles (no area) add nothing and give their
// vertices the shared normal, or (0, 1, 0) when there is none.
void SmoothNormals(std::vector<MeshVertex>& vertices);
