/*
 * Turns a sample mesh into bytes, reads them back and compares the two within the precision the
 * format keeps. The malformed cases start from those same good bytes, damage one place and search
 * the error text for the field at fault. The last test checks the writing side, which must refuse
 * meshes the format cannot hold.
 */
#include "engine/render/MeshFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

MeshData sample() {
    // The appended box is large and moved far from the origin, about x -135.5 to -105.5, so
    // precision is tested on big coordinates as well as on the small capsule.
    MeshData m = primitives::capsule(0.4f, 1.8f, 12, 4);
    m.append(primitives::box(glm::vec3(30.0f, 2.5f, 0.2f)),
             glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0),
                       glm::vec4(-120.5f, 3.0f, 75.25f, 1)));
    for (glm::vec2& uv : m.uvs) uv = uv * 12.5f - 3.0f;  // tiled and shifted coordinates
    return m;
}

std::string stored(const MeshData& m) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failed write the caller gets an empty string.
    auto bytes = MeshFile::write(m);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes.valueOr(std::string());
}

void setCount(std::string& bytes, std::size_t at, std::uint32_t v) {
    // Lowest byte first: 1048577 is 0x00100001 and is stored as 01 00 10 00.
    for (int b = 0; b < 4; ++b) bytes[at + std::size_t(b)] = char((v >> (8 * b)) & 0xff);
}

TEST(MeshFile, RoundTripsToTheStoredPrecision) {
    const MeshData m = sample();
    const auto back = MeshFile::read(stored(m));
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->positions.size(), m.positions.size());
    EXPECT_EQ(back->indices, m.indices);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back->positions[i][c], m.positions[i][c], 0.0005f);
        EXPECT_GT(glm::dot(back->normals[i], m.normals[i]), 0.9999f);  // within half a degree
        EXPECT_NEAR(glm::length(back->normals[i]), 1.0f, 1e-5f);
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(back->uvs[i][c], m.uvs[i][c], 0.0005f);
    }
    // Stored again, the mesh read back gives the same bytes.
    EXPECT_EQ(stored(*back), stored(m));
}

TEST(MeshFile, AMalformedFileNamesTheFieldAtFault) {
    const std::string good = stored(sample());
    auto with = [&](auto change) {
        // Works on a copy, so one case's damage does not carry over into the next.
        std::string b = good;
        change(b);
        return b;
    };
    // The offsets follow the header: magic at 0, version at 4, flags at 6, vertex count at 8,
    // index count at 12. The indices start after the header and 23 bytes per vertex.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {good.substr(0, 10), "truncated: 10 bytes, less than the header"},
        {good.substr(0, good.size() - 1), "truncated: "},
        {good + "x", "trailing bytes: "},
        {with([](std::string& b) { b[0] = 'X'; }), "field 'magic'"},
        {with([](std::string& b) { b[4] = 2; }), "field 'version': 2"},
        {with([](std::string& b) { b[6] = 1; }), "field 'flags'"},
        {with([](std::string& b) { setCount(b, 8, 0); }), "field 'vertexCount': no vertices"},
        {with([](std::string& b) { setCount(b, 8, MeshFile::kMaxVertices + 1); }),
         "field 'vertexCount': 1048577 is over the bound"},
        {with([](std::string& b) { setCount(b, 12, 0xffffffffu); }),
         "field 'indexCount': 4294967295 is over"},
        {with([](std::string& b) { setCount(b, 12, 4); }), "field 'indexCount': 4 is not a whole number"},
        // The low byte of the first index's difference: it now points far past the last vertex.
        {with(
             [](std::string& b) { b[MeshFile::kHeaderBytes + 23 * sample().positions.size()] = char(0x7f); }),
         "field 'indices': index"},
    };
    for (const auto& [bytes, expected] : bad) {
        const auto read = MeshFile::read(bytes);
        EXPECT_FALSE(read) << expected;
        EXPECT_NE(read.error().find(expected), std::string::npos) << expected << " gave: " << read.error();
    }
}

TEST(MeshFile, RefusesToStoreWhatItCannotHold) {
    MeshData far = primitives::box();
    // 3.0e6 m is 3.0e9 mm, above the signed 32-bit limit of 2147483647.
    far.positions[0].x = 3.0e6f;  // past what millimetres in 32 bits reach
    MeshData broken = primitives::box();
    // The box's 12 triangles use 36 indices; a 37th leaves an unfinished triangle.
    broken.indices.push_back(0);
    for (const auto& [mesh, expected] : std::vector<std::pair<MeshData, std::string>>{
             {far, "position is out of range"}, {broken, "triangles"}}) {
        const auto written = MeshFile::write(mesh);
        EXPECT_FALSE(written);
        EXPECT_NE(written.error().find(expected), std::string::npos) << written.error();
    }
}

}  // namespace
}  // namespace engine
