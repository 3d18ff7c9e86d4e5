// The mesh readers (".qel" and the ASCII scene subset), smooth normals, and the meshes that
// meshgen writes for the 3D Bounce scene.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image_file.h"
#include "engine/matrix4.h"
#include "engine/mesh_files.h"
#include "tests/support/temp_folder.h"
#include "tools/meshgen/bounce_meshes.h"

namespace {

// The smallest table the game can use: two faces over four positions, z-up, with normals.
const char* kMinimalTable = R"(*MATERIAL_TRANSPARENCY 0.0
*MESH {
 *MESH_NUMVERTEX 4
 *MESH_NUMFACES 2
 *MESH_VERTEX_LIST {
  *MESH_VERTEX 0 -47.5 -47.5 -1.0
  *MESH_VERTEX 1  47.5 -47.5 -1.0
  *MESH_VERTEX 2 -47.5  47.5 -1.0
  *MESH_VERTEX 3  47.5  47.5 -1.0 }
 *MESH_FACE_LIST {
  *MESH_FACE 0: A: 0 B: 1 C: 2
  *MESH_FACE 1: A: 2 B: 1 C: 3 }
 *MESH_NUMTVERTEX 4
 *MESH_TVERTLIST {
  *MESH_TVERT 0 0 0 0
  *MESH_TVERT 1 8 0 0
  *MESH_TVERT 2 0 8 0
  *MESH_TVERT 3 8 8 0 }
 *MESH_TFACELIST {
  *MESH_TFACE 0 0 1 2
  *MESH_TFACE 1 2 1 3 }
 *MESH_NORMALS {
  *MESH_FACENORMAL 0 0 0 1
   *MESH_VERTEXNORMAL 0 0 0 1
   *MESH_VERTEXNORMAL 1 0 0 1
   *MESH_VERTEXNORMAL 2 0 0 1
  *MESH_FACENORMAL 1 0 0 1
   *MESH_VERTEXNORMAL 2 0 0 1
   *MESH_VERTEXNORMAL 1 0 0 1
   *MESH_VERTEXNORMAL 3 0 0 1 } }
)";

MeshVertex Vertex(float x, float y, float z, float u = 0, float v = 0) {
    MeshVertex m;
    m.x = x;
    m.y = y;
    m.z = z;
    m.u = u;
    m.v = v;
    return m;
}

Vector3 NormalOf(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

// The readers' face normal, which points out of a front face.
Vector3 FrontOf(const MeshVertex* c) {
    return Cross(Vector3{c[2].x - c[1].x, c[2].y - c[1].y, c[2].z - c[1].z},
                 Vector3{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z});
}

TEST(EngineAseTest, MinimalTableIsReadExactly) {
    std::vector<MeshVertex> mesh;
    std::string reason;
    int ignored = -1;
    ASSERT_TRUE(ParseAse(kMinimalTable, mesh, reason, &ignored)) << reason;
    EXPECT_EQ(ignored, 0);
    ASSERT_EQ(mesh.size(), 6u);
    // Faces in order, corners a, b, c, each file (x, y, z) read as (x, z, y).
    const float expected[6][5] = {{-47.5f, -1, -47.5f, 0, 0}, {47.5f, -1, -47.5f, 8, 0}, {-47.5f, -1, 47.5f, 0, 8},
                                  {-47.5f, -1, 47.5f, 0, 8},  {47.5f, -1, -47.5f, 8, 0}, {47.5f, -1, 47.5f, 8, 8}};
    for (size_t i = 0; i < 6; ++i) {
        const MeshVertex& v = mesh[i];
        EXPECT_EQ(v.x, expected[i][0]) << i;
        EXPECT_EQ(v.y, expected[i][1]) << i;
        EXPECT_EQ(v.z, expected[i][2]) << i;
        EXPECT_EQ(v.u, expected[i][3]) << i;
        EXPECT_EQ(v.v, expected[i][4]) << i;
        EXPECT_EQ(v.nx, 0.0f);
        EXPECT_EQ(v.ny, 1.0f) << i;
        EXPECT_EQ(v.nz, 0.0f);
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu) << i;  // white, alpha 255
    }
    // Seen from above, both faces are front faces.
    EXPECT_GT(FrontOf(&mesh[0]).y, 0.0f);
    EXPECT_GT(FrontOf(&mesh[3]).y, 0.0f);
}

TEST(EngineAseTest, KeywordsMatchByPrefixLongestFirst) {
    // "*MESH_VERTEXNORMAL" is not a vertex, "*MESH_FACENORMAL" not a face, "*MESH_TVERTLIST"
    // not a texture pair; transparency applies to the faces after it (alpha truncated).
    const char* text =
        "*MESH_NUMVERTEX 3 *MESH_NUMFACES 2 *MESH_VERTEX_LIST "
        "*MESH_VERTEX 0 0 0 0 *MESH_VERTEX 1 1 0 0 *MESH_VERTEX 2 0 1 0 "
        "*MESH_FACE_LIST *MATERIAL_TRANSPARENCY 0.5 *MESH_FACE 0: A: 0 B: 1 C: 2 "
        "*MATERIAL_TRANSPARENCY 0.1 *MESH_FACE 1: A: 2 B: 1 C: 0 "
        "*MESH_FACENORMAL 1 9 9 9 *MESH_VERTEXNORMAL 2 1 2 3 *MESH_VERTEXNORMAL 1 4 5 6 "
        "*MESH_NUMTVERTEX 1 *MESH_TVERTLIST *MESH_TVERT 0 0.5 0.25 7 *MESH_TFACELIST *MESH_TFACE 0 0 0 0";
    std::vector<MeshVertex> mesh;
    std::string reason;
    ASSERT_TRUE(ParseAse(text, mesh, reason)) << reason;
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[1].x, 1.0f);
    EXPECT_EQ(mesh[2].z, 1.0f);  // file y became z
    EXPECT_EQ(mesh[0].diffuse >> 24, 127u);
    EXPECT_EQ(mesh[3].diffuse >> 24, 229u);
    // Face 1's corners 0 and 1 got normals (a, c, b); its corner 2 and face 0 have none.
    EXPECT_EQ(mesh[3].nx, 1.0f);
    EXPECT_EQ(mesh[3].ny, 3.0f);
    EXPECT_EQ(mesh[3].nz, 2.0f);
    EXPECT_EQ(mesh[4].ny, 6.0f);
    EXPECT_EQ(mesh[5].ny, 0.0f);
    EXPECT_EQ(mesh[0].ny, 0.0f);
    EXPECT_EQ(mesh[0].u, 0.5f);
    EXPECT_EQ(mesh[2].v, 0.25f);
    EXPECT_EQ(mesh[3].u, 0.0f);
}

TEST(EngineAseTest, BadCountsLoadNoMeshAndBadEntriesAreLeftOut) {
    struct Case {
        const char* text;
        bool loads;
        int ignored;
    };
    const Case cases[] = {
        {"*MESH_NUMVERTEX -1 *MESH_NUMFACES 1", false, 0},
        {"*MESH_NUMVERTEX 3 *MESH_NUMFACES -2", false, 0},
        {"*MESH_NUMVERTEX 3 *MESH_NUMFACES 99999999999", false, 0},
        {"*MESH_NUMVERTEX 3 *MESH_NUMFACES 65537", false, 0},
        {"*MESH_NUMTVERTEX 2000000 *MESH_NUMFACES 1", false, 0},
        {"*MESH_NUMVERTEX 3 *MESH_VERTEX 0 1 2 3", false, 0},  // no faces
        {"", false, 0},
        // Entries before their counts, and indices outside their lists, are left out.
        {"*MESH_VERTEX 0 1 1 1 *MESH_TVERT 0 1 1 1 *MESH_NUMVERTEX 1 *MESH_NUMFACES 1", true, 2},
        {"*MESH_NUMVERTEX 1 *MESH_VERTEX 1 5 5 5 *MESH_VERTEX -1 5 5 5 *MESH_NUMFACES 1", true, 2},
        {"*MESH_NUMVERTEX 1 *MESH_NUMFACES 1 *MESH_FACE 0: A: 0 B: 0 C: 7 *MESH_FACE 1: A: 0 B: 0 C: 0", true, 2},
        {"*MESH_NUMVERTEX 1 *MESH_NUMFACES 1 *MESH_NUMTVERTEX 1 *MESH_TFACE 1 0 0 0 *MESH_TFACE 0 0 0 3", true, 2},
        {"*MESH_NUMFACES 1 *MESH_FACENORMAL 4 0 0 1 *MESH_VERTEXNORMAL 0 0 0 1", true, 1},
        {"*MESH_NUMFACES 1 *MESH_FACENORMAL 0 0 0 1 *MESH_VERTEXNORMAL 0 0 0 1 *MESH_VERTEXNORMAL 0 0 0 1 "
         "*MESH_VERTEXNORMAL 0 0 0 1 *MESH_VERTEXNORMAL 0 0 0 1",
         true, 1},
        // Cut off in the middle of an entry.
        {"*MESH_NUMVERTEX 1 *MESH_NUMFACES 1 *MESH_FACE 0: A: 0 B:", true, 0},
    };
    for (const Case& c : cases) {
        std::vector<MeshVertex> mesh;
        std::string reason;
        int ignored = -1;
        EXPECT_EQ(ParseAse(c.text, mesh, reason, &ignored), c.loads) << c.text;
        EXPECT_EQ(ignored, c.ignored) << c.text;
        if (!c.loads) {
            EXPECT_TRUE(mesh.empty()) << c.text;
            EXPECT_FALSE(reason.empty()) << c.text;
        }
        for (const MeshVertex& v : mesh) EXPECT_NE(v.x, 5.0f) << c.text;
    }
}

TEST(EngineAseTest, SecondFaceCountStartsTheMeshOver) {
    const std::string one = "*MESH_NUMVERTEX 3 *MESH_VERTEX 1 2 0 0 *MESH_NUMFACES 1 *MESH_FACE 0: A: 1 B: 1 C: 1 ";
    std::vector<MeshVertex> mesh;
    std::string reason;
    ASSERT_TRUE(ParseAse(one + "*MESH_NUMFACES 2", mesh, reason));
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].x, 0.0f);
}

TEST(EngineQelTest, CountAndLengthAreChecked) {
    const std::vector<MeshVertex> triangle = {Vertex(1, 2, 3, 0.5f, 0.25f), Vertex(4, 5, 6), Vertex(7, 8, 9)};
    std::vector<uint8_t> good = WriteQel(triangle);
    ASSERT_EQ(good.size(), 4u + 3 * 36);
    auto withCount = [&](int32_t n, size_t size) {
        std::vector<uint8_t> bytes(size, 0);
        std::memcpy(bytes.data(), &n, 4);
        return bytes;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        bool loads;
    };
    const Case cases[] = {
        {good, true},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), false},  // one byte short
        {withCount(0, 4), false},
        {withCount(-3, 4 + 36 * 3), false},
        {withCount(4, 4 + 36 * 4), false},  // not a multiple of 3
        {withCount(3 * 65536 + 3, 4), false},
        {withCount(3 * 65536, 4 + 36 * 3 * 65536), true},
        {std::vector<uint8_t>{3, 0}, false},
        {std::vector<uint8_t>{}, false},
    };
    for (const Case& c : cases) {
        std::vector<MeshVertex> mesh;
        std::string reason;
        EXPECT_EQ(ParseQel(c.bytes.data(), c.bytes.size(), mesh, reason), c.loads) << c.bytes.size();
        EXPECT_EQ(mesh.empty(), !c.loads);
        EXPECT_EQ(reason.empty(), c.loads);
    }
    std::vector<MeshVertex> back;
    std::string reason;
    ASSERT_TRUE(ParseQel(good.data(), good.size(), back, reason));
    EXPECT_EQ(std::memcmp(back.data(), triangle.data(), sizeof(MeshVertex) * 3), 0);
    // Little-endian on disk: the count first, then x of the first vertex.
    EXPECT_EQ(good[0], 3);
    EXPECT_EQ(good[1] | good[2] | good[3], 0);
    EXPECT_EQ(good[4 + 3] & 0xFF, 0x3F);  // 1.0f is 0x3F800000
}

TEST(EngineSmoothNormalsTest, SharedCornersAverageCancellingOnesKeepTheirOwnDegenerateOnesStayFinite) {
    // Two faces folded along the edge (0,0,0)-(1,0,0): one facing up, one facing −z.
    std::vector<MeshVertex> fold = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 0, 1),
                                    Vertex(0, 0, 0), Vertex(0, -1, 0), Vertex(1, 0, 0)};
    SmoothNormals(fold);
    const Vector3 up{0, 1, 0}, back{0, 0, -1};
    ASSERT_NEAR(Dot(Normalise(FrontOf(&fold[0])), up), 1.0f, 1e-6f);
    ASSERT_NEAR(Dot(Normalise(FrontOf(&fold[3])), back), 1.0f, 1e-6f);
    const Vector3 between = Normalise(up + back);
    EXPECT_NEAR(Dot(NormalOf(fold[0]), between), 1.0f, 1e-5f);  // shared: halfway
    EXPECT_NEAR(Dot(NormalOf(fold[5]), between), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(NormalOf(fold[2]), up), 1.0f, 1e-5f);  // only on the upper face
    EXPECT_NEAR(Dot(NormalOf(fold[4]), back), 1.0f, 1e-5f);

    // The same triangle twice in opposite windings (a sheet seen from both sides): the sums
    // cancel, each corner keeps its own face's normal. The tiny scale shows the face normals
    // are compared as unit vectors.
    const float s = 0.01f;
    std::vector<MeshVertex> sheet = {Vertex(0, 0, 0), Vertex(s, 0, 0), Vertex(0, 0, s),
                                     Vertex(0, 0, 0), Vertex(0, 0, s), Vertex(s, 0, 0)};
    SmoothNormals(sheet);
    EXPECT_NEAR(sheet[0].ny, 1.0f, 1e-5f);
    EXPECT_NEAR(sheet[3].ny, -1.0f, 1e-5f);
    // A small pair at an angle still shares its corners' normals.
    std::vector<MeshVertex> smallFold = fold;
    for (MeshVertex& v : smallFold) {
        v.x *= s;
        v.y *= s;
        v.z *= s;
    }
    SmoothNormals(smallFold);
    EXPECT_NEAR(Dot(NormalOf(smallFold[0]), between), 1.0f, 1e-4f);

    // A degenerate triangle (a line) beside a real one: no NaN, and where it shares a corner it
    // takes that corner's normal.
    std::vector<MeshVertex> mixed = {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(2, 0, 0),
                                     Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 0, 1),
                                     Vertex(5, 5, 5), Vertex(5, 5, 5), Vertex(5, 5, 5)};
    SmoothNormals(mixed);
    for (const MeshVertex& v : mixed) {
        EXPECT_TRUE(std::isfinite(v.nx) && std::isfinite(v.ny) && std::isfinite(v.nz));
        EXPECT_NEAR(Length(NormalOf(v)), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(mixed[0].ny, 1.0f, 1e-5f);
}

TEST(EngineMeshgenTest, WritesTheCommittedMeshesAndTheyFollowTheAuthoringRules) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteBounceMeshes(folder.Folder().string(), error)) << error;
    auto bytesOf = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    for (const char* name : {"ship1.qel", "bounceTable.ASE", "bounceTarget.ASE"}) {
        const std::vector<uint8_t> written = bytesOf(folder.Path() + name);
        EXPECT_FALSE(written.empty()) << name;
        EXPECT_EQ(written, bytesOf(std::string(WENLOW_SOURCE_DIR "/dat/") + name)) << name << " differs: run meshgen";
    }

    // The ship round-trips through its file exactly; nose along +z, at most 120 long, all
    // faces turned outwards, resting above the play height.
    const std::vector<uint8_t> qel = bytesOf(folder.Path() + "ship1.qel");
    std::vector<MeshVertex> ship;
    std::string reason;
    ASSERT_TRUE(ParseQel(qel.data(), qel.size(), ship, reason)) << reason;
    const std::vector<MeshVertex> built = BuildShip();
    ASSERT_EQ(ship.size(), built.size());
    EXPECT_EQ(std::memcmp(ship.data(), built.data(), ship.size() * sizeof(MeshVertex)), 0);
    float minZ = 1e9f, maxZ = -1e9f, minY = 1e9f;
    for (const MeshVertex& v : ship) {
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
        minY = std::min(minY, v.y);
    }
    EXPECT_LE(maxZ - minZ, 120.0f);
    EXPECT_GT(minY, 0.0f);
    const MeshVertex* nose = &ship[0];
    for (const MeshVertex& v : ship) nose = v.z > nose->z ? &v : nose;
    EXPECT_EQ(nose->x, 0.0f);

    std::vector<MeshVertex> table, target;
    const std::vector<uint8_t> tableText = bytesOf(folder.Path() + "bounceTable.ASE");
    const std::vector<uint8_t> targetText = bytesOf(folder.Path() + "bounceTarget.ASE");
    int ignored = 0;
    ASSERT_TRUE(ParseAse({reinterpret_cast<const char*>(tableText.data()), tableText.size()}, table, reason, &ignored));
    ASSERT_TRUE(ParseAse({reinterpret_cast<const char*>(targetText.data()), targetText.size()}, target, reason, &ignored));
    EXPECT_EQ(ignored, 0);
    for (const MeshVertex& v : table) {
        EXPECT_EQ(v.y, -1.0f);
        EXPECT_LE(std::fabs(v.x), 47.5f);
        EXPECT_LE(std::fabs(v.z), 47.5f);
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    }
    for (size_t t = 0; t < table.size(); t += 3) EXPECT_GT(FrontOf(&table[t]).y, 0.0f);
    // The target carries its own unit normals, agreeing with each face's front; its corners
    // lie 30 to 60 units from its axis.
    ASSERT_FALSE(target.empty());
    for (size_t t = 0; t < target.size(); t += 3) {
        const Vector3 front = Normalise(FrontOf(&target[t]));
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(Length(NormalOf(target[t + k])), 1.0f, 1e-3f);
            EXPECT_GT(Dot(NormalOf(target[t + k]), front), 0.99f);
        }
    }
    float radius = 0;
    for (const MeshVertex& v : target) radius = std::max(radius, std::hypot(v.x, v.z));
    EXPECT_GE(radius, 30.0f);
    EXPECT_LE(radius, 60.0f);
}

TEST(EngineMeshgenTest, MeshTexturesHaveNoOpaqueBlack) {
    for (const char* name : {"racerTexture1.png", "bounceFloor.png", "target1.png"}) {
        std::ifstream file(std::string(WENLOW_SOURCE_DIR "/dat/") + name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        std::string reason;
        ASSERT_TRUE(DecodeImage(bytes, width, height, argb, reason)) << name << ": " << reason;
        EXPECT_EQ(std::count(argb.begin(), argb.end(), 0xFF000000u), 0) << name;
    }
}

}  // namespace
