// The abandoned building of the death pits: wall pieces (solid and with a doorway) that the map
// lays along its walls, floor and ceiling panels, the pits, the ceiling tube lights and emergency
// lamps, and the old furniture (beds, gurneys, desks, cabinets, lockers) with the mess around it.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// Walls run from the floor to the ceiling, 20 cm thick; the wall picture spans 2 m across and
// the whole height, ceiling at its top.
constexpr float kHeight = 3.2f, kHalfThick = 0.1f, kPictureWidth = 2.0f;
constexpr float kDoorHalf = 0.8f, kDoorTop = 2.2f;
// The pits: square openings in the middle of a 4 m floor panel, deep enough to vanish in the fog.
constexpr float kPanel = 4.0f, kPitHalf = 1.2f, kPitDepth = 6.0f;
// Where the wall picture is plain plaster, for reveals and ends.
const glm::vec2 kPlaster0(0.05f, 0.12f), kPlaster1(0.2f, 0.3f);

glm::mat4 turnY(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// One face of a wall piece over [x0, x1] x [y0, y1]; `side` +1 is the face towards +Z.
void wallFace(MeshBuilder& b, float length, float x0, float x1, float y0, float y1, float side) {
    const auto v = [](float y) { return (kHeight - y) / kHeight; };
    const float z = side * kHalfThick;
    if (side > 0) {
        const auto u = [&](float x) { return (x + length / 2) / kPictureWidth; };
        b.quadRegion({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {u(x0), v(y1)}, {u(x1), v(y0)});
    } else {
        const auto u = [&](float x) { return (length / 2 - x) / kPictureWidth; };
        b.quadRegion({x1, y0, z}, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {u(x1), v(y1)}, {u(x0), v(y0)});
    }
}

// The narrow face across the wall at `x`, facing along +X when `dir` is +1, from y0 to y1.
void wallEnd(MeshBuilder& b, float x, float dir, float y0, float y1) {
    const float t = kHalfThick;
    if (dir > 0)
        b.quadRegion({x, y0, t}, {x, y0, -t}, {x, y1, -t}, {x, y1, t}, kPlaster0, kPlaster1);
    else
        b.quadRegion({x, y0, -t}, {x, y0, t}, {x, y1, t}, {x, y1, -t}, kPlaster0, kPlaster1);
}

// A straight piece of wall `length` along X, centred on the origin.
engine::MeshData wallSolid(float length) {
    MeshBuilder b;
    const float h = length / 2;
    for (float side : {1.0f, -1.0f}) wallFace(b, length, -h, h, 0.0f, kHeight, side);
    wallEnd(b, h, 1.0f, 0.0f, kHeight);
    wallEnd(b, -h, -1.0f, 0.0f, kHeight);
    return b.data();
}

// The same with a doorway in its middle.
engine::MeshData wallDoor(float length) {
    MeshBuilder b;
    const float h = length / 2, d = kDoorHalf, t = kHalfThick;
    for (float side : {1.0f, -1.0f}) {
        wallFace(b, length, -h, -d, 0.0f, kHeight, side);
        wallFace(b, length, d, h, 0.0f, kHeight, side);
        wallFace(b, length, -d, d, kDoorTop, kHeight, side);
    }
    wallEnd(b, h, 1.0f, 0.0f, kHeight);
    wallEnd(b, -h, -1.0f, 0.0f, kHeight);
    // The reveals of the opening: its two jambs and the head.
    wallEnd(b, -d, 1.0f, 0.0f, kDoorTop);
    wallEnd(b, d, -1.0f, 0.0f, kDoorTop);
    b.quadRegion({-d, kDoorTop, -t}, {d, kDoorTop, -t}, {d, kDoorTop, t}, {-d, kDoorTop, t}, kPlaster0,
                 kPlaster1);
    return b.data();
}

// The painted frame round a doorway, on both faces and lining the reveals.
engine::MeshData doorFrame() {
    MeshBuilder b;
    const float d = kDoorHalf, w = 0.07f, out = 0.025f, t = kHalfThick;
    for (float side : {1.0f, -1.0f}) {
        const float z0 = side > 0 ? t : -t - out, z1 = side > 0 ? t + out : -t;
        b.box({-d - w, 0.0f, z0}, {-d, kDoorTop + w, z1}, 0.5f);
        b.box({d, 0.0f, z0}, {d + w, kDoorTop + w, z1}, 0.5f);
        b.box({-d, kDoorTop, z0}, {d, kDoorTop + w, z1}, 0.5f);
    }
    b.box({-d, 0.0f, -t}, {-d + 0.03f, kDoorTop, t}, 0.5f, MeshBuilder::XPos);
    b.box({d - 0.03f, 0.0f, -t}, {d, kDoorTop, t}, 0.5f, MeshBuilder::XNeg);
    b.box({-d, kDoorTop - 0.03f, -t}, {d, kDoorTop, t}, 0.5f, MeshBuilder::YNeg);
    return b.data();
}

// A door leaf, hinged at the origin and reaching along +X, with a wired glass window and a kick
// plate; the map stands it open against a wall.
engine::MeshData doorLeaf() {
    MeshBuilder b;
    const float w = 2 * kDoorHalf - 0.04f, hgt = kDoorTop - 0.03f, t = 0.022f;
    b.box({0.0f, 0.01f, -t}, {w, hgt, t}, 0.8f);
    for (float s : {1.0f, -1.0f}) {
        const float z0 = s > 0 ? t : -t - 0.006f, z1 = s > 0 ? t + 0.006f : -t;
        b.box({0.08f, 0.02f, z0}, {w - 0.08f, 0.3f, z1}, 0.3f);   // kick plate
        b.box({0.25f, 1.35f, z0}, {w - 0.25f, 1.38f, z1}, 0.3f);  // window beads
        b.box({0.25f, 1.85f, z0}, {w - 0.25f, 1.88f, z1}, 0.3f);
        b.box({w - 0.14f, 1.0f, z0 + s * 0.01f}, {w - 0.06f, 1.04f, z1 + s * 0.04f}, 0.3f);  // handle
    }
    return b.data();
}

// A floor or ceiling panel, `size` square, facing up (or down from y = 0 for a ceiling).
engine::MeshData panel(float size, float span, bool ceiling) {
    MeshBuilder b;
    const float h = size / 2;
    if (ceiling)
        b.quadWorld({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, span);
    else
        b.quadWorld({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, span);
    return b.data();
}

// The shaft below a pit: four walls facing in and a floor far down.
engine::MeshData pitShaft() {
    MeshBuilder b;
    const float p = kPitHalf, y0 = -kPitDepth;
    b.quadWorld({p, y0, p}, {-p, y0, p}, {-p, 0, p}, {p, 0, p}, 1.5f);
    b.quadWorld({-p, y0, -p}, {p, y0, -p}, {p, 0, -p}, {-p, 0, -p}, 1.5f);
    b.quadWorld({p, y0, -p}, {p, y0, p}, {p, 0, p}, {p, 0, -p}, 1.5f);
    b.quadWorld({-p, y0, p}, {-p, y0, -p}, {-p, 0, -p}, {-p, 0, p}, 1.5f);
    b.quadWorld({-p, y0, p}, {p, y0, p}, {p, y0, -p}, {-p, y0, -p}, 1.5f);
    // Broken slab hanging over the edge on two sides, seen from below as a lip.
    b.box({-p, -0.25f, p - 0.12f}, {p * 0.3f, 0.0f, p}, 1.0f, MeshBuilder::ZNeg | MeshBuilder::YNeg);
    b.box({p - 0.1f, -0.3f, -p}, {p, 0.0f, p * 0.2f}, 1.0f, MeshBuilder::XNeg | MeshBuilder::YNeg);
    return b.data();
}

// A dark stain soaked into the floor round a pit: mitred strips whose inner edge takes the
// middle of the stain picture, fading out at `reach`.
engine::MeshData pitStain(float reach) {
    MeshBuilder b;
    const float p = kPitHalf, q = kPitHalf + reach, y = 0.004f;
    for (int i = 0; i < 4; ++i) {
        b.push(turnY(90.0f * float(i)));
        b.quadRegion({-q, y, q}, {q, y, q}, {p, y, p}, {-p, y, p}, {0.2f, 0.5f}, {0.8f, 0.97f});
        b.pop();
    }
    return b.data();
}

// A flat decal on the floor, `w` by `d`, showing the whole stain picture.
engine::MeshData decal(float w, float d) {
    MeshBuilder b;
    const float x = w / 2, z = d / 2, y = 0.005f;
    b.quadRegion({-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 0}, {1, 1});
    return b.data();
}

// A surface-mounted fluorescent fitting hanging on two rods below the ceiling (the origin).
engine::MeshData tubeHousing() {
    MeshBuilder b;
    b.box({-0.66f, -0.42f, -0.12f}, {0.66f, -0.36f, 0.12f}, 0.5f);
    b.box({-0.66f, -0.45f, -0.12f}, {0.66f, -0.42f, -0.1f}, 0.5f);  // the reflector's lips
    b.box({-0.66f, -0.45f, 0.1f}, {0.66f, -0.42f, 0.12f}, 0.5f);
    for (float x : {-0.5f, 0.5f}) b.tube({x, -0.36f, 0}, {x, 0, 0}, 0.007f, 0.007f, 4, false, 1.0f);
    return b.data();
}

engine::MeshData tubes() {
    MeshBuilder b;
    for (float z : {-0.05f, 0.05f})
        b.tube({-0.6f, -0.445f, z}, {0.6f, -0.445f, z}, 0.016f, 0.016f, 8, true, 1.0f);
    return b.data();
}

// A caged emergency lamp on a wall bracket; its lens is drawn apart, lit red.
engine::MeshData emergencyCage() {
    MeshBuilder b;
    b.box({-0.12f, -0.1f, 0.0f}, {0.12f, 0.1f, 0.05f}, 0.5f);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::pi<float>() * float(i) / 4.0f;
        const glm::vec3 p(0.1f * std::cos(a), 0.1f * std::sin(a) * 0.8f, 0.05f);
        b.tube(p, glm::vec3(p.x * 0.4f, p.y * 0.4f, 0.17f), 0.006f, 0.006f, 4, false, 1.0f);
    }
    return b.data();
}

// A hospital bed: tube frame on castors, spring base, head and foot boards; 2 m along X.
engine::MeshData bedFrame() {
    MeshBuilder b;
    const float x = 0.96f, z = 0.42f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            b.tube({sx * x, 0.1f, sz * z}, {sx * x, sx < 0 ? 1.05f : 0.85f, sz * z}, 0.022f, 0.022f, 6, true,
                   1.0f);
            b.blob({sx * x, 0.05f, sz * z}, glm::vec3(0.05f), 6, 4);
        }
    for (float sz : {-1.0f, 1.0f})
        b.tube({-x, 0.46f, sz * z}, {x, 0.46f, sz * z}, 0.02f, 0.02f, 6, false, 1.0f);
    b.box({-x, 0.44f, -z}, {x, 0.48f, z}, 1.0f);
    for (float sx : {-1.0f, 1.0f}) {
        const float top = sx < 0 ? 1.05f : 0.85f;
        b.tube({sx * x, top, -z}, {sx * x, top, z}, 0.022f, 0.022f, 6, false, 1.0f);
        b.tube({sx * x, 0.5f, -z}, {sx * x, 0.5f, z}, 0.018f, 0.018f, 6, false, 1.0f);
        for (int i = 1; i < 5; ++i) {
            const float zz = -z + 2.0f * z * float(i) / 5.0f;
            b.tube({sx * x, 0.5f, zz}, {sx * x, top, zz}, 0.012f, 0.012f, 5, false, 1.0f);
        }
    }
    return b.data();
}

// The mattress and a flattened pillow, sagging in the middle.
engine::MeshData mattress() {
    MeshBuilder b;
    b.box({-0.93f, 0.48f, -0.41f}, {0.93f, 0.6f, 0.41f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.blob({0.0f, 0.6f, 0.0f}, {0.7f, 0.025f, 0.34f}, 10, 4);
    b.blob({-0.72f, 0.64f, 0.0f}, {0.16f, 0.05f, 0.28f}, 10, 6);
    return b.data();
}

// A gurney: a steel tray on four legs with wheels, 1.9 m along X, and its thin pad.
engine::MeshData gurneyFrame() {
    MeshBuilder b;
    const float x = 0.85f, z = 0.26f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            b.tube({sx * x, 0.1f, sz * z}, {sx * x, 0.8f, sz * z}, 0.02f, 0.02f, 6, false, 1.0f);
            b.push(at({sx * x, 0.06f, sz * z}) *
                   glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1)));
            b.tube({0, -0.02f, 0}, {0, 0.02f, 0}, 0.055f, 0.055f, 10, true, 1.0f);
            b.pop();
        }
    for (float sz : {-1.0f, 1.0f})
        b.tube({-x, 0.3f, sz * z}, {x, 0.3f, sz * z}, 0.015f, 0.015f, 6, false, 1.0f);
    b.box({-0.95f, 0.8f, -0.3f}, {0.95f, 0.84f, 0.3f}, 1.0f);
    b.box({-0.95f, 0.84f, -0.3f}, {0.95f, 0.88f, -0.28f}, 1.0f);
    b.box({-0.95f, 0.84f, 0.28f}, {0.95f, 0.88f, 0.3f}, 1.0f);
    return b.data();
}

engine::MeshData gurneyPad() {
    MeshBuilder b;
    b.box({-0.9f, 0.84f, -0.27f}, {0.9f, 0.9f, 0.27f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    return b.data();
}

// A sheet over a still shape lying on a gurney.
engine::MeshData shroud() {
    MeshBuilder b;
    b.blob({0.1f, 0.93f, 0.0f}, {0.72f, 0.1f, 0.24f}, 14, 6, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.y < 0.0f) q.y *= 0.2f;
        // The head and the feet under the sheet raise its top only.
        const float top = std::max(p.y, 0.0f);
        q.y += top * 0.4f * std::exp(-std::pow((p.x + 0.85f) / 0.12f, 2.0f));
        q.y += top * 0.25f * std::exp(-std::pow((p.x - 0.75f) / 0.1f, 2.0f)) *
               (0.3f + 0.7f * glm::smoothstep(0.1f, 0.5f, std::abs(p.z)));
        return q;
    });
    // The sheet's edge hanging down one side.
    b.quadWorld({-0.6f, 0.55f, 0.28f}, {0.8f, 0.55f, 0.28f}, {0.8f, 0.9f, 0.26f}, {-0.6f, 0.9f, 0.26f}, 1.0f);
    b.quadWorld({0.8f, 0.55f, 0.28f}, {-0.6f, 0.55f, 0.28f}, {-0.6f, 0.9f, 0.26f}, {0.8f, 0.9f, 0.26f}, 1.0f);
    return b.data();
}

// An office desk: a drawer pedestal on the right, legs on the left, 1.4 m along X.
engine::MeshData desk() {
    MeshBuilder b;
    b.box({-0.7f, 0.72f, -0.35f}, {0.7f, 0.76f, 0.35f}, 1.0f);
    b.box({0.25f, 0.0f, -0.33f}, {0.68f, 0.72f, 0.33f}, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const float y0 = 0.05f + 0.22f * float(i);
        b.box({0.28f, y0, -0.345f}, {0.65f, y0 + 0.2f, -0.33f}, 1.0f, MeshBuilder::All & ~MeshBuilder::ZPos);
        b.box({0.42f, y0 + 0.14f, -0.36f}, {0.51f, y0 + 0.16f, -0.345f}, 1.0f);
    }
    for (float z : {-0.3f, 0.3f}) b.box({-0.68f, 0.0f, z - 0.03f}, {-0.62f, 0.72f, z + 0.03f}, 1.0f);
    b.box({-0.62f, 0.3f, 0.3f}, {0.25f, 0.7f, 0.32f}, 1.0f);
    return b.data();
}

// A tube chair, knocked over when turned by the map.
engine::MeshData chair() {
    MeshBuilder b;
    const float s = 0.21f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.tube({sx * s, 0.0f, sz * s}, {sx * s, 0.45f, sz * s}, 0.012f, 0.012f, 5, true, 1.0f);
    b.box({-0.23f, 0.45f, -0.23f}, {0.23f, 0.48f, 0.23f}, 1.0f);
    for (float sx : {-1.0f, 1.0f})
        b.tube({sx * s, 0.48f, s}, {sx * s, 0.9f, s + 0.04f}, 0.012f, 0.012f, 5, true, 1.0f);
    b.box({-0.22f, 0.62f, s + 0.01f}, {0.22f, 0.88f, s + 0.04f}, 1.0f);
    return b.data();
}

// A four-drawer filing cabinet, 0.48 m wide, its lowest-but-one drawer pulled out.
engine::MeshData cabinet() {
    MeshBuilder b;
    b.box({-0.24f, 0.0f, -0.31f}, {0.24f, 1.32f, 0.31f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    for (int i = 0; i < 4; ++i) {
        const float y0 = 0.04f + 0.32f * float(i), out = i == 1 ? 0.32f : 0.0f;
        b.box({-0.22f, y0, -0.325f - out}, {0.22f, y0 + 0.3f, -0.31f - out}, 1.0f);
        b.box({-0.06f, y0 + 0.2f, -0.345f - out}, {0.06f, y0 + 0.23f, -0.325f - out}, 1.0f);
        if (out > 0.0f) {
            b.box({-0.21f, y0, -0.31f - out}, {-0.2f, y0 + 0.25f, -0.31f}, 1.0f);
            b.box({0.2f, y0, -0.31f - out}, {0.21f, y0 + 0.25f, -0.31f}, 1.0f);
        }
    }
    return b.data();
}

// A row of four lockers, 1.6 m along X, facing -Z, the third one's door swung open.
engine::MeshData lockers() {
    MeshBuilder b;
    b.box({-0.8f, 0.0f, 0.0f}, {0.8f, 1.9f, 0.5f}, 1.0f,
          MeshBuilder::All & ~MeshBuilder::YNeg & ~MeshBuilder::ZNeg);
    for (int i = 0; i < 4; ++i) {
        const float x0 = -0.8f + 0.4f * float(i);
        if (i == 2) {
            b.box({x0 + 0.01f, 0.05f, 0.02f}, {x0 + 0.39f, 1.85f, 0.5f}, 1.0f,
                  MeshBuilder::ZNeg | MeshBuilder::XNeg | MeshBuilder::XPos |
                      MeshBuilder::YPos);  // the empty inside
            b.push(at({x0 + 0.4f, 0.0f, 0.0f}) * turnY(-110.0f));
            b.box({-0.38f, 0.05f, -0.01f}, {0.0f, 1.85f, 0.01f}, 1.0f);
            b.pop();
        } else {
            b.box({x0 + 0.01f, 0.05f, -0.01f}, {x0 + 0.39f, 1.85f, 0.0f}, 1.0f);
            for (int v = 0; v < 4; ++v)
                b.box({x0 + 0.1f, 1.55f + 0.05f * float(v), -0.02f},
                      {x0 + 0.3f, 1.57f + 0.05f * float(v), -0.01f}, 1.0f);
            b.box({x0 + 0.3f, 1.0f, -0.03f}, {x0 + 0.34f, 1.1f, -0.01f}, 1.0f);
        }
    }
    b.box({-0.8f, 0.0f, -0.01f}, {0.8f, 0.05f, 0.5f}, 1.0f, MeshBuilder::ZNeg | MeshBuilder::YPos);
    b.box({-0.8f, 1.85f, -0.01f}, {0.8f, 1.9f, 0.5f}, 1.0f, MeshBuilder::ZNeg);
    return b.data();
}

// Sheets of paper scattered over a couple of metres of floor.
engine::MeshData papers() {
    MeshBuilder b;
    for (int i = 0; i < 14; ++i) {
        const float a = float(i) * 2.399f, r = 0.25f + 0.9f * std::sqrt(float(i) / 14.0f);
        b.push(at({r * std::cos(a), 0.006f + 0.0008f * float(i), r * std::sin(a)}) *
               turnY(float(i * 47 % 180)));
        b.quadRegion({-0.105f, 0, 0.15f}, {0.105f, 0, 0.15f}, {0.105f, 0, -0.15f}, {-0.105f, 0, -0.15f},
                     {0.1f * float(i % 5), 0.2f * float(i % 3)},
                     {0.1f * float(i % 5) + 0.2f, 0.2f * float(i % 3) + 0.3f});
        b.pop();
    }
    return b.data();
}

// Ceiling panels that have come down, lying broken on the floor.
engine::MeshData fallenPanels() {
    MeshBuilder b;
    const glm::vec3 places[] = {
        {0.0f, 0.0f, 0.0f}, {0.55f, 0.0f, 0.3f}, {-0.4f, 0.0f, 0.5f}, {0.2f, 0.0f, -0.55f}};
    for (int i = 0; i < 4; ++i) {
        b.push(at(places[i] + glm::vec3(0, 0.012f * float(i), 0)) * turnY(float(i) * 37.0f) *
               glm::rotate(glm::mat4(1.0f), 0.05f * float(i % 2 ? 1 : -1), glm::vec3(1, 0, 0)));
        const float s = i == 3 ? 0.3f : 0.25f;
        b.boxRegion({-s, 0.0f, -s}, {s, 0.02f, s * 0.8f}, {0.0f, 0.0f}, {0.25f, 0.2f});
        b.pop();
    }
    return b.data();
}

// Two pipes running along a wall under the ceiling (the origin), 4 m along X, on brackets.
engine::MeshData pipes() {
    MeshBuilder b;
    b.tube({-2.0f, -0.22f, 0.0f}, {2.0f, -0.22f, 0.0f}, 0.07f, 0.07f, 10, false, 1.0f);
    b.tube({-2.0f, -0.4f, 0.05f}, {2.0f, -0.4f, 0.05f}, 0.045f, 0.045f, 8, false, 1.0f);
    for (float x : {-1.0f, 1.0f}) {
        b.box({x - 0.03f, -0.47f, 0.1f}, {x + 0.03f, 0.0f, 0.16f}, 1.0f);
        b.box({x - 0.03f, -0.3f, -0.09f}, {x + 0.03f, -0.28f, 0.16f}, 1.0f);
        b.box({x - 0.03f, -0.47f, -0.02f}, {x + 0.03f, -0.45f, 0.16f}, 1.0f);
    }
    b.tube({-0.2f, -0.22f, 0.0f}, {0.2f, -0.22f, 0.0f}, 0.085f, 0.085f, 10, false, 1.0f);  // a joint
    return b.data();
}

}  // namespace

void addDeathRoomMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"dr_wall_4", wallSolid(4.0f)});
    out.push_back({"dr_wall_2", wallSolid(2.0f)});
    out.push_back({"dr_wall_door", wallDoor(4.0f)});
    out.push_back({"dr_door_frame", doorFrame()});
    out.push_back({"dr_door_leaf", doorLeaf()});
    out.push_back({"dr_floor_4", panel(kPanel, 2.0f, false)});
    out.push_back({"dr_ceiling_8", panel(2 * kPanel, 2.0f, true)});
    MeshBuilder pit;
    pit.floorWithHole(kPanel, {2 * kPitHalf, 2 * kPitHalf}, 2.0f);
    out.push_back({"dr_floor_4_pit", pit.data()});
    out.push_back({"dr_pit_shaft", pitShaft()});
    out.push_back({"dr_pit_stain", pitStain(0.55f)});
    out.push_back({"dr_stain_pool", decal(1.6f, 1.6f)});
    out.push_back({"dr_tube_housing", tubeHousing()});
    out.push_back({"dr_tubes", tubes()});
    out.push_back({"dr_emergency_cage", emergencyCage()});
    out.push_back({"dr_bed_frame", bedFrame()});
    out.push_back({"dr_mattress", mattress()});
    out.push_back({"dr_gurney_frame", gurneyFrame()});
    out.push_back({"dr_gurney_pad", gurneyPad()});
    out.push_back({"dr_shroud", shroud()});
    out.push_back({"dr_desk", desk()});
    out.push_back({"dr_chair", chair()});
    out.push_back({"dr_cabinet", cabinet()});
    out.push_back({"dr_lockers", lockers()});
    out.push_back({"dr_papers", papers()});
    out.push_back({"dr_fallen_panels", fallenPanels()});
    out.push_back({"dr_pipes", pipes()});
}

}  // namespace meshes
