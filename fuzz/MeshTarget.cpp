#include <string_view>

#include "engine/render/MeshData.h"
#include "engine/render/MeshFile.h"
#include "fuzz/FuzzTargets.h"

int fuzzMesh(const uint8_t* data, size_t size) {
    engine::Result<engine::MeshData> mesh =
        engine::MeshFile::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!mesh) return 0;
    // What the renderer and the physics do with a mesh once read.
    (void)mesh->boundingRadius();
    engine::MeshData twice = *mesh;
    twice.append(*mesh);
    if (!twice.validate().empty()) __builtin_trap();  // a sound mesh appended to itself stays sound
    return 0;
}
