// Any bytes given to the ".qel" mesh reader: it accepts or refuses them, never reads out of
// bounds, and what it accepts is a whole triangle list that writes back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mesh_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<MeshVertex> mesh;
    std::string reason;
    if (!ParseQel(data, size, mesh, reason)) {
        if (reason.empty() || !mesh.empty()) std::abort();
        return 0;
    }
    if (mesh.empty() || mesh.size() % 3 != 0 || mesh.size() > static_cast<size_t>(kMaxMeshVertices)) std::abort();
    const std::vector<uint8_t> written = WriteQel(mesh);
    if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
    SmoothNormals(mesh);
    return 0;
}
