// meshgen: writes the 3D Bounce meshes "ship1.qel", "bounceTable.ASE" and "bounceTarget.ASE",
// or converts an ASCII scene file into a ".qel" mesh.
// Usage: meshgen [--dat DIR]            (default: dat/ of the source tree)
//        meshgen --convert IN.ASE OUT.qel [--smooth]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mesh_files.h"
#include "tools/meshgen/bounce_meshes.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: meshgen [--dat DIR]\n"
                 "       meshgen --convert IN.ASE OUT.qel [--smooth]\n"
                 "  The first writes the 3D Bounce meshes into DIR (default: dat/ of the source tree).\n"
                 "  The second reads an ASCII scene mesh (y and z swapped, as the game reads it) and writes\n"
                 "  it as a .qel mesh, with smooth normals when asked.\n");
}

// Reads the whole scene file, parses it, smooths the normals when asked and writes the .qel bytes.
// Returns 1 on any read, parse or write failure and 0 otherwise.
int Convert(const std::string& in, const std::string& out, bool smooth) {
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "meshgen: cannot open %s\n", in.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<MeshVertex> mesh;
    std::string reason;
    int ignored = 0;
    // ParseAse counts the entries it left out in ignored; a nonzero count is reported as a note,
    // not as a failure.
    if (!ParseAse(text, mesh, reason, &ignored)) {
        std::fprintf(stderr, "meshgen: %s: %s\n", in.c_str(), reason.c_str());
        return 1;
    }
    if (ignored > 0) std::fprintf(stderr, "meshgen: %s: %d entries out of range left out\n", in.c_str(), ignored);
    if (smooth) SmoothNormals(mesh);
    const std::vector<uint8_t> bytes = WriteQel(mesh);
    std::ofstream written(out, std::ios::binary | std::ios::trunc);
    written.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failed final flush show up as a write failure.
    written.close();
    if (!written) {
        std::fprintf(stderr, "meshgen: cannot write %s\n", out.c_str());
        return 1;
    }
    // mesh holds three corners per triangle, hence the division.
    std::printf("meshgen: %s: %zu triangles written to %s\n", in.c_str(), mesh.size() / 3, out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // MESHGEN_SOURCE_DIR has to expand to a string literal, since it is joined with "/dat" at
    // compile time.
    std::string dat = MESHGEN_SOURCE_DIR "/dat";
    std::string convertIn, convertOut;
    bool smooth = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dat" && i + 1 < argc) {
            dat = argv[++i];
        } else if (arg == "--convert" && i + 2 < argc) {
            convertIn = argv[++i];
            convertOut = argv[++i];
        } else if (arg == "--smooth") {
            smooth = true;
        } else {
            Usage();
            return 2;
        }
    }
    // When a conversion is asked for, it is done instead of writing the Bounce meshes.
    if (!convertIn.empty()) return Convert(convertIn, convertOut, smooth);
    std::error_code ignored;
    // A folder that cannot be created is not reported here; the first write into it fails instead,
    // and that failure is reported.
    std::filesystem::create_directories(dat, ignored);
    std::string error;
    if (!WriteBounceMeshes(dat, error)) {
        std::fprintf(stderr, "meshgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("meshgen: ship1.qel, bounceTable.ASE and bounceTarget.ASE written to %s\n", dat.c_str());
    return 0;
}
