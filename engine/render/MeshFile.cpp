/*
 * Turns a mesh into compact bytes and back. Writing checks the mesh, rounds its values to whole
 * numbers and stores them one component at a time; reading checks header, counts and total size
 * before it unpacks in the same order. Rounding makes the trip slightly lossy for positions,
 * normals and uvs, while indices return exactly. The order of the columns and the size per vertex
 * must stay the same on both sides.
 */
#include "engine/render/MeshFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr char kMagic[4] = {'N', 'R', 'M', 'S'};
constexpr double kPositionScale = 1000.0;  // millimetres
constexpr double kUvScale = 1000.0;
constexpr float kNormalScale = 127.0f;
// Three i32 positions, three i8 normals and two i32 uvs make 23 bytes; the size check in read
// depends on it.
constexpr std::size_t kBytesPerVertex = 3 * 4 + 3 + 2 * 4;

std::uint32_t fold(std::int32_t v) {
    // v >> 31 is all ones for a negative v and flips the shifted bits: -2 becomes 3, while 1
    // becomes 2. Small steps of either sign thus leave the high bytes zero.
    return (std::uint32_t(v) << 1) ^ std::uint32_t(v >> 31);
}
std::int32_t unfold(std::uint32_t u) {
    return std::int32_t((u >> 1) ^ (0u - (u & 1u)));
}

/// Appends `values` as folded differences with their bytes in planes.
void putDeltas(std::string& out, const std::vector<std::int32_t>& values) {
    // Values 1000, 1002, 1001 differ by 1000, 2, -1 and fold to 2000, 4, 1; the first plane then
    // holds D0 04 01, the second 07 00 00 and the others zeros.
    const std::size_t n = values.size(), at = out.size();
    out.resize(at + 4 * n);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Subtracting unsigned lets large differences wrap instead of overflowing; getDeltas wraps
        // back when it adds.
        const std::uint32_t folded = fold(std::int32_t(std::uint32_t(values[i]) - previous));
        previous = std::uint32_t(values[i]);
        for (std::size_t b = 0; b < 4; ++b) out[at + b * n + i] = char((folded >> (8 * b)) & 0xff);
    }
}

/// Reads `n` values written by putDeltas from `in` at `at`; the caller checked the size.
std::vector<std::int32_t> getDeltas(std::string_view in, std::size_t at, std::size_t n) {
    std::vector<std::int32_t> values(n);
    std::uint32_t previous = 0;
    // Gathers value i from four places n bytes apart. Going through uint8_t stops a signed char
    // from spreading its sign into the higher bytes.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t folded = 0;
        for (std::size_t b = 0; b < 4; ++b)
            folded |= std::uint32_t(std::uint8_t(in[at + b * n + i])) << (8 * b);
        previous += std::uint32_t(unfold(folded));
        values[i] = std::int32_t(previous);
    }
    return values;
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
// Shifts rather than a memory copy fix the byte order on every platform.
void put32(std::string& out, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(char((v >> (8 * b)) & 0xff));
}
// Does not check bounds; read calls it only once the whole header is known to be present.
std::uint32_t get(std::string_view in, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int b = 0; b < bytes; ++b) v |= std::uint32_t(std::uint8_t(in[at + std::size_t(b)])) << (8 * b);
    return v;
}

/// `v` in whole units of 1/scale, or nullopt outside what 32 bits hold.
std::optional<std::int32_t> quantise(float v, double scale) {
    // Works in double because a float cannot hold every 32-bit whole number. 1.25 m gives 1250;
    // 3,000,000 m would need 3e9 and is refused, as are NaN and infinity.
    const double q = std::round(double(v) * scale);
    if (!std::isfinite(q) || q < -2147483647.0 || q > 2147483647.0) return std::nullopt;
    return std::int32_t(q);
}

}  // namespace

Result<std::string> MeshFile::write(const MeshData& mesh) {
    auto fail = [](std::string why) { return Result<std::string>::failure(std::move(why)); };
    // Validating first ensures that each index is below the vertex count, and so fits the signed
    // column written last.
    if (std::string why = mesh.validate(); !why.empty()) return fail(why);
    const std::size_t vertices = mesh.positions.size(), indices = mesh.indices.size();
    if (vertices > kMaxVertices) return fail("too many vertices: " + std::to_string(vertices));
    if (indices > kMaxIndices) return fail("too many indices: " + std::to_string(indices));

    std::string out(kMagic, sizeof kMagic);
    put16(out, kVersion);
    put16(out, 0);
    put32(out, std::uint32_t(vertices));
    put32(out, std::uint32_t(indices));
    std::vector<std::int32_t> column(vertices);
    for (int c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < vertices; ++i) {
            const auto q = quantise(mesh.positions[i][c], kPositionScale);
            if (!q) return fail("a position is out of range");
            column[i] = *q;
        }
        putDeltas(out, column);
    }
    for (int c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < vertices; ++i) {
            // A mesh without normals is stored with upward ones.
            const float n = i < mesh.normals.size() ? mesh.normals[i][c] : (c == 1 ? 1.0f : 0.0f);
            // 1 becomes 127 and -1 becomes -127, so one scale serves both signs.
            out.push_back(char(std::int8_t(std::lround(std::clamp(n, -1.0f, 1.0f) * kNormalScale))));
        }
    }
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < vertices; ++i) {
            const auto q = quantise(i < mesh.uvs.size() ? mesh.uvs[i][c] : 0.0f, kUvScale);
            if (!q) return fail("a texture coordinate is out of range");
            column[i] = *q;
        }
        putDeltas(out, column);
    }
    putDeltas(out, std::vector<std::int32_t>(mesh.indices.begin(), mesh.indices.end()));
    return out;
}

Result<MeshData> MeshFile::read(std::string_view in) {
    auto fail = [](std::string why) { return Result<MeshData>::failure(std::move(why)); };
    // The order of checks matters: size before header fields, and counts within bounds before
    // anything is allocated from them.
    if (in.size() < kHeaderBytes)
        return fail("truncated: " + std::to_string(in.size()) + " bytes, less than the header's " +
                    std::to_string(kHeaderBytes));
    if (std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return fail("field 'magic': not a mesh file");
    if (const std::uint32_t version = get(in, 4, 2); version != kVersion)
        return fail("field 'version': " + std::to_string(version) + ", where this reader knows " +
                    std::to_string(kVersion));
    if (const std::uint32_t flags = get(in, 6, 2); flags != 0)
        return fail("field 'flags': " + std::to_string(flags) + " names nothing this reader knows");
    const std::uint32_t vertices = get(in, 8, 4), indices = get(in, 12, 4);
    if (vertices == 0) return fail("field 'vertexCount': no vertices");
    if (vertices > kMaxVertices)
        return fail("field 'vertexCount': " + std::to_string(vertices) + " is over the bound of " +
                    std::to_string(kMaxVertices));
    if (indices > kMaxIndices)
        return fail("field 'indexCount': " + std::to_string(indices) + " is over the bound of " +
                    std::to_string(kMaxIndices));
    if (indices % 3 != 0)
        return fail("field 'indexCount': " + std::to_string(indices) + " is not a whole number of triangles");
    // Four vertices and six indices make 16 + 92 + 24 = 132 bytes. Once the size matches, the
    // unpacking below needs no bounds checks.
    const std::size_t expected = kHeaderBytes + kBytesPerVertex * vertices + 4 * std::size_t(indices);
    if (in.size() != expected)
        return fail((in.size() < expected ? "truncated: " : "trailing bytes: ") + std::to_string(in.size()) +
                    " bytes where the counts make " + std::to_string(expected));

    MeshData m;
    m.positions.resize(vertices);
    m.normals.resize(vertices);
    m.uvs.resize(vertices);
    std::size_t at = kHeaderBytes;
    for (int c = 0; c < 3; ++c, at += 4 * std::size_t(vertices)) {
        const std::vector<std::int32_t> column = getDeltas(in, at, vertices);
        for (std::size_t i = 0; i < vertices; ++i)
            m.positions[i][c] = float(double(column[i]) / kPositionScale);
    }
    for (int c = 0; c < 3; ++c, at += vertices)
        for (std::size_t i = 0; i < vertices; ++i)
            m.normals[i][c] = float(std::int8_t(std::uint8_t(in[at + i]))) / kNormalScale;
    // Rounding changes the length: 0.707 is stored as 90, and (90, 90, 0) / 127 is about 1.002
    // long.
    for (glm::vec3& n : m.normals) {
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    for (int c = 0; c < 2; ++c, at += 4 * std::size_t(vertices)) {
        const std::vector<std::int32_t> column = getDeltas(in, at, vertices);
        for (std::size_t i = 0; i < vertices; ++i) m.uvs[i][c] = float(double(column[i]) / kUvScale);
    }
    // A damaged index may come out negative; as unsigned it is huge, and validate reports it.
    const std::vector<std::int32_t> stored = getDeltas(in, at, indices);
    m.indices.assign(stored.begin(), stored.end());
    // Only an index can fail here, since the sizes, the triangle count and finite positions
    // already hold.
    if (std::string why = m.validate(); !why.empty()) return fail("field 'indices': " + why);
    return m;
}

}  // namespace engine
