#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace meshes {

/// Builds one mesh out of pieces placed in a local frame. Texture coordinates of the pieces are
/// world-scaled (metres divided by `span`) unless a piece says otherwise, so that one tiling
/// material fits every size.
class MeshBuilder {
public:
    /// A place and turn for the pieces that follow (applied on top of the current one).
    void push(const glm::mat4& m);
    /// A frame whose z axis runs from `a` to `c` and whose x stays level (x along world x for a
    /// near-vertical run), for beams, bars and braces at any slope; returns the run's length.
    /// Pop it as any other.
    float pushAlong(glm::vec3 a, glm::vec3 c);
    void pop();

    /// A flat quad, corners counter-clockwise seen from the front, with the given coordinates.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc,
              glm::vec2 td);
    /// A quad whose coordinates come from its own edges: u along a→b, v along a→d, in metres / span.
    void quadWorld(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float span, glm::vec2 offset = {});
    /// A quad mapped onto the sub-rectangle [uv0, uv1] of the texture.
    void quadRegion(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0, glm::vec2 uv1);

    /// Which faces of a box to build: bits of Face.
    enum Face : unsigned { XNeg = 1, XPos = 2, YNeg = 4, YPos = 8, ZNeg = 16, ZPos = 32, All = 63 };
    /// An axis-aligned box from `lo` to `hi`, world-scaled coordinates.
    void box(glm::vec3 lo, glm::vec3 hi, float span, unsigned faces = All);
    /// A box whose every face shows the whole region [uv0, uv1] of the texture.
    void boxRegion(glm::vec3 lo, glm::vec3 hi, glm::vec2 uv0, glm::vec2 uv1, unsigned faces = All);

    /// A tube from `a` to `b` with radii `ra` and `rb`, optionally closed at the ends.
    void tube(glm::vec3 a, glm::vec3 b, float ra, float rb, int segments, bool caps, float span);
    /// A surface of revolution about the local Y axis through `profile` points (radius, height),
    /// bottom to top; `squash` scales X and Z afterwards (1, 1 is round).
    void lathe(const std::vector<glm::vec2>& profile, int segments, glm::vec2 squash = glm::vec2(1.0f),
               float span = 1.0f);
    /// A sphere whose vertices `shape` may move (from the unit sphere point), for heads and stones.
    void blob(glm::vec3 centre, glm::vec3 radii, int segments, int rings,
              const std::function<glm::vec3(glm::vec3)>& shape = nullptr);
    /// A polygon in the local XY plane, star-shaped about its centre and counter-clockwise seen
    /// from +Z, extruded along Z from z0 to z1.
    void prism(const std::vector<glm::vec2>& outline, float z0, float z1, float span);

    /// A polygon, star-shaped about its centre, corners counter-clockwise seen from the front, its
    /// coordinates planar in metres / span along the first edge.
    void fan(const std::vector<glm::vec3>& corners, float span);
    /// The same polygon mapped into [uv0, uv1] by its extent along the first edge and across it.
    void fanRegion(const std::vector<glm::vec3>& corners, glm::vec2 uv0, glm::vec2 uv1);

    /// A square floor `size` across at y = 0, facing up, with a rectangular opening of `hole`
    /// (along X, along Z) in its middle.
    void floorWithHole(float size, glm::vec2 hole, float span);

    /// Appends a finished mesh under the current place.
    void append(const engine::MeshData& m);

    engine::MeshData& data() { return mesh_; }
    const engine::MeshData& data() const { return mesh_; }

private:
    glm::vec3 point(glm::vec3 p) const;
    glm::vec3 normal(glm::vec3 n) const;
    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
    void fanAround(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uv, glm::vec3 n);

    engine::MeshData mesh_;
    std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
};

/// A number from 0 to 1 for a lattice point and a salt, the same on every machine: the seed of
/// value noise and of scattered detail.
float latticeHash(int x, int y, std::uint32_t salt);

/// The frame of an upright face at `origin`: x runs `along` it, y up, z out along `normal`.
glm::mat4 uprightFrame(glm::vec3 origin, glm::vec3 along, glm::vec3 normal);

}  // namespace meshes
