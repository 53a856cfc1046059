#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/MeshData.h"

namespace engine {

/// The stored form of a mesh (`meshes/<name>.mesh`), little-endian:
///   "NRMS", u16 version, u16 flags (none yet), u32 vertex count, u32 index count, then
///   positions in millimetres (3 x i32 per vertex), normals in 127ths (3 x i8), texture
///   coordinates in thousandths (2 x i32) and the indices (u32).
/// Each component is stored for every vertex in turn; the whole numbers as differences from the
/// value before, folded to unsigned (0, -1, 1, -2 ... as 0, 1, 2, 3 ...) with their bytes split
/// into planes (every first byte, then every second...), which a zip then packs tight. The
/// counts are bounded and the size must follow from them exactly.
class MeshFile {
public:
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::uint32_t kMaxVertices = 1u << 20;
    static constexpr std::uint32_t kMaxIndices = 3u << 21;
    static constexpr std::size_t kHeaderBytes = 16;

    /// The bytes of `mesh`, or why it cannot be stored (too many vertices or indices, a position
    /// or coordinate out of range, an unsound mesh).
    static Result<std::string> write(const MeshData& mesh);
    /// The mesh stored in `bytes`, or the field at fault.
    static Result<MeshData> read(std::string_view bytes);
};

}  // namespace engine
