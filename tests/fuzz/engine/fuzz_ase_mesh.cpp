// Any text given to the ASCII scene mesh reader: it loads a whole triangle list or nothing,
// never writes out of bounds, and smooth normals on what it loads are finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<MeshVertex> mesh;
    std::string reason;
    int ignored = -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ParseAse(text, mesh, reason, &ignored)) {
        if (reason.empty() || !mesh.empty()) std::abort();
        return 0;
    }
    if (ignored < 0 || mesh.empty() || mesh.size() % 3 != 0 || mesh.size() > static_cast<size_t>(kMaxMeshVertices)) {
        std::abort();
    }
    SmoothNormals(mesh);
    for (const MeshVertex& v : mesh) {
        if (!std::isfinite(v.nx) || !std::isfinite(v.ny) || !std::isfinite(v.nz)) std::abort();
    }
    return 0;
}
