/*
 * Builds the 3D Bounce meshes as plain triangle lists and writes them out: the ship through
 * WriteQel, the table and the target as ASCII scene text. AddOutward orders each closed shape's
 * corners so that their loader normal points away from a chosen centre. SetFaceNormals then gives
 * every corner its triangle's unit normal. WriteAseText shares equal positions, keeps one texture
 * corner per triangle corner and swaps y and z as it prints. WriteBounceMeshes builds all three
 * meshes before it writes any file.
 */
#include "tools/meshgen/bounce_meshes.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "engine/matrix4.h"
#include "engine/mesh_files.h"

namespace {

constexpr float kPi = 3.1415927f;

// Printed without a minus sign on zero.
double Clean(float value) { return std::fabs(value) < 5e-5f ? 0.0 : static_cast<double>(value); }

Vector3 PositionOf(const MeshVertex& v) { return {v.x, v.y, v.z}; }

// Sets only the position and texture coordinates; normals are filled in later where needed, by
// SetFaceNormals.
MeshVertex At(const Vector3& p, float u, float v) {
    MeshVertex out;
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    out.u = u;
    out.v = v;
    return out;
}

// The loader's face normal (p2 − p1) × (p1 − p0) points out of a front face towards the viewer.
Vector3 LoaderFaceNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return Cross(p2 - p1, p1 - p0);
}

// Adds the triangle turned so that its front faces away from the centre.
void AddOutward(std::vector<MeshVertex>& out, const Vector3& centre, MeshVertex a, MeshVertex b, MeshVertex c) {
    const Vector3 pa = PositionOf(a), pb = PositionOf(b), pc = PositionOf(c);
    const Vector3 middle = (pa + pb + pc) * (1.0f / 3.0f);
    // A negative dot product means the loader normal points back towards the centre, and swapping
    // b and c reverses the winding and with it the normal. This relies on the centre lying inside
    // the shape.
    if (Dot(LoaderFaceNormal(pa, pb, pc), middle - centre) < 0) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Flat normals: each corner gets its triangle's unit normal.
void SetFaceNormals(std::vector<MeshVertex>& triangles) {
    // Steps one whole triangle at a time; one or two trailing corners that do not make a triangle
    // are left untouched.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 n = Normalise(LoaderFaceNormal(PositionOf(triangles[t]), PositionOf(triangles[t + 1]),
                                                     PositionOf(triangles[t + 2])));
        for (size_t k = 0; k < 3; ++k) {
            triangles[t + k].nx = n.x;
            triangles[t + k].ny = n.y;
            triangles[t + k].nz = n.z;
        }
    }
}

// The format attribute lets the compiler check each call's arguments against its printf-style
// format.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
    // Each call formats into 256 bytes, so each piece of output must stay under 256 characters;
    // vsnprintf cuts off anything longer.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

bool WriteFile(const std::string& path, const void* data, size_t size, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // Checking after close catches failures in opening, writing and the final flush alike; error
    // is set only on failure.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::vector<MeshVertex> BuildShip() {
    // A dart: a double pyramid from nose to tail with swept wings, and a tail fin.
    const Vector3 nose{0, 10, 58}, left{-44, 8, -40}, right{44, 8, -40}, top{0, 24, -26}, bottom{0, 4, -26},
        tail{0, 12, -52};
    const Vector3 centre{0, 12, -20};
    // Maps x from −45..45 to u 0..1, and z from 58 at the nose down to −54 to v 0..1. The nose
    // (0,10,58) gets (0.5, 0), and the tail (0,12,−52) gets (0.5, 110/112 ≈ 0.98).
    auto uv = [](const Vector3& p) { return At(p, (p.x + 45.0f) / 90.0f, (58.0f - p.z) / 112.0f); };
    std::vector<MeshVertex> ship;
    // Four faces meet at the nose and four at the tail, each joining two neighbours of the ring
    // left, top, right, bottom; AddOutward fixes their winding against centre.
    const Vector3 faces[8][3] = {{nose, left, top},  {nose, top, right},  {nose, right, bottom}, {nose, bottom, left},
                                 {tail, top, left},  {tail, right, top},  {tail, bottom, right}, {tail, left, bottom}};
    for (const auto& f : faces) AddOutward(ship, centre, uv(f[0]), uv(f[1]), uv(f[2]));
    // The fin is one thin sheet seen from both sides: the same corners in both windings.
    const Vector3 finFront{0, 20, -32}, finTop{0, 38, -54}, finBack{0, 14, -50};
    const MeshVertex fin[3] = {At(finFront, 0.45f, 0.8f), At(finTop, 0.55f, 1.0f), At(finBack, 0.5f, 0.98f)};
    // The fin is added directly because AddOutward would give both copies of a sheet with no
    // inside the same winding.
    ship.push_back(fin[0]);
    ship.push_back(fin[1]);
    ship.push_back(fin[2]);
    ship.push_back(fin[0]);
    ship.push_back(fin[2]);
    ship.push_back(fin[1]);
    return ship;
}

std::vector<MeshVertex> BuildTable() {
    const float h = 47.5f, y = -1.0f;
    // The coordinates run 0 to 8 across the 95-unit top, which lays eight texture widths along
    // each side.
    const MeshVertex nearLeft = At({-h, y, -h}, 0, 0), nearRight = At({h, y, -h}, 8, 0), farLeft = At({-h, y, h}, 0, 8),
                     farRight = At({h, y, h}, 8, 8);
    // The two triangles share the near-right to far-left diagonal; corners are repeated because
    // the list has no indices.
    std::vector<MeshVertex> table = {nearLeft, nearRight, farLeft, farLeft, nearRight, farRight};
    SetFaceNormals(table);
    return table;
}

std::vector<MeshVertex> BuildTarget() {
    // The gem is two six-sided pyramids joined at a ring of radius 40 at y = 28, with one tip at
    // 64 and the other at 2.
    const int sides = 6;
    const float radius = 40.0f, waist = 28.0f, height = 64.0f, foot = 2.0f;
    const Vector3 apex{0, height, 0}, base{0, foot, 0}, centre{0, waist, 0};
    std::vector<MeshVertex> target;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / sides;
        // The modulo makes the last side end at angle 0 exactly, so its end corner has the same
        // position as the first side's start and WriteAseText can share it. u1 is not wrapped: for
        // i = 5, a1 = 0 while u1 = 1.
        const float a1 = 2.0f * kPi * static_cast<float>((i + 1) % sides) / sides;
        const Vector3 r0{radius * std::cos(a0), waist, radius * std::sin(a0)};
        const Vector3 r1{radius * std::cos(a1), waist, radius * std::sin(a1)};
        const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        // Each side adds an upper and a lower triangle, 12 triangles in all. Each tip takes the
        // middle of its side's u range.
        AddOutward(target, centre, At(apex, (u0 + u1) / 2, 0.0f), At(r0, u0, 0.5f), At(r1, u1, 0.5f));
        AddOutward(target, centre, At(base, (u0 + u1) / 2, 1.0f), At(r0, u0, 0.5f), At(r1, u1, 0.5f));
    }
    SetFaceNormals(target);
    return target;
}

std::string WriteAseText(const std::vector<MeshVertex>& triangles) {
    // Shared positions once each; the file is z-up, so its (x, y, z) is the game's (x, z, y).
    std::vector<Vector3> positions;
    // cornerPosition[k] is the shared position index of triangle corner k.
    std::vector<int> cornerPosition;
    for (const MeshVertex& v : triangles) {
        int index = -1;
        // Positions are matched by exact float equality in a linear search, so only exactly equal
        // corners are merged.
        for (size_t i = 0; i < positions.size(); ++i) {
            if (positions[i].x == v.x && positions[i].y == v.y && positions[i].z == v.z) index = static_cast<int>(i);
        }
        if (index < 0) {
            index = static_cast<int>(positions.size());
            positions.push_back({v.x, v.y, v.z});
        }
        cornerPosition.push_back(index);
    }
    // A trailing partial triangle does not count as a face.
    const size_t faces = triangles.size() / 3;
    std::string out;
    Append(out, "*3DSMAX_ASCIIEXPORT 200\n*MATERIAL_LIST {\n *MATERIAL_COUNT 1\n *MATERIAL 0 {\n");
    Append(out, "  *MATERIAL_TRANSPARENCY 0.0000\n }\n}\n*GEOMOBJECT {\n *MESH {\n");
    Append(out, "  *MESH_NUMVERTEX %zu\n  *MESH_NUMFACES %zu\n  *MESH_VERTEX_LIST {\n", positions.size(), faces);
    for (size_t i = 0; i < positions.size(); ++i) {
        // Printed as x, z, y to turn the game's y-up axes into the file's z-up ones.
        Append(out, "   *MESH_VERTEX %zu %.4f %.4f %.4f\n", i, Clean(positions[i].x), Clean(positions[i].z),
               Clean(positions[i].y));
    }
    Append(out, "  }\n  *MESH_FACE_LIST {\n");
    for (size_t f = 0; f < faces; ++f) {
        Append(out, "   *MESH_FACE %zu: A: %d B: %d C: %d\n", f, cornerPosition[3 * f], cornerPosition[3 * f + 1],
            cornerPosition[3 * f + 2]);
    }
    // There is one texture vertex per corner rather than per shared position, so corners at one
    // position keep their own u and v; face f uses texture vertices 3f, 3f+1 and 3f+2.
    Append(out, "  }\n  *MESH_NUMTVERTEX %zu\n  *MESH_TVERTLIST {\n", triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) Append(out, "   *MESH_TVERT %zu %.4f %.4f 0.0000\n", i, Clean(triangles[i].u),
                                                   Clean(triangles[i].v));
    Append(out, "  }\n  *MESH_TFACELIST {\n");
    for (size_t f = 0; f < faces; ++f) Append(out, "   *MESH_TFACE %zu %zu %zu %zu\n", f, 3 * f, 3 * f + 1, 3 * f + 2);
    Append(out, "  }\n  *MESH_NORMALS {\n");
    for (size_t f = 0; f < faces; ++f) {
        const MeshVertex* c = &triangles[3 * f];
        // The face normal is computed afresh from the corners, while the vertex normals are the
        // stored nx, ny, nz. Both are printed with y and z swapped, and each vertex normal is
        // labelled with its shared position index.
        const Vector3 n = Normalise(LoaderFaceNormal(PositionOf(c[0]), PositionOf(c[1]), PositionOf(c[2])));
        Append(out, "   *MESH_FACENORMAL %zu %.4f %.4f %.4f\n", f, Clean(n.x), Clean(n.z), Clean(n.y));
        for (int k = 0; k < 3; ++k) {
            Append(out, "    *MESH_VERTEXNORMAL %d %.4f %.4f %.4f\n", cornerPosition[3 * f + k], Clean(c[k].nx), Clean(c[k].nz),
                   Clean(c[k].ny));
        }
    }
    Append(out, "  }\n }\n}\n");
    return out;
}

bool WriteBounceMeshes(const std::string& folder, std::string& error) {
    // All three meshes are built before any file is written. The && chain stops at the first
    // failed write, which leaves the later files unwritten and error naming the failed path.
    const std::vector<uint8_t> ship = WriteQel(BuildShip());
    const std::string table = WriteAseText(BuildTable());
    const std::string target = WriteAseText(BuildTarget());
    return WriteFile(folder + "/ship1.qel", ship.data(), ship.size(), error) &&
           WriteFile(folder + "/bounceTable.ASE", table.data(), table.size(), error) &&
           WriteFile(folder + "/bounceTarget.ASE", target.data(), target.size(), error);
}
