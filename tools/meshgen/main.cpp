// meshgen: writes the 3D Bounce meshes "ship1.qel", "bounceTable.ASE" and "bounceTarget.ASE".
// Usage: meshgen [--dat DIR]   (default: dat/ of the source tree)

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/meshgen/bounce_meshes.h"

int main(int argc, char** argv) {
    std::string dat = MESHGEN_SOURCE_DIR "/dat";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dat" && i + 1 < argc) {
            dat = argv[++i];
        } else {
            std::fprintf(stderr, "usage: meshgen [--dat DIR]\n");
            return 2;
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(dat, ignored);
    std::string error;
    if (!WriteBounceMeshes(dat, error)) {
        std::fprintf(stderr, "meshgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("meshgen: ship1.qel, bounceTable.ASE and bounceTarget.ASE written to %s\n", dat.c_str());
    return 0;
}
