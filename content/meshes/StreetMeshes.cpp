// The street: road and pavement pieces, street lamps, parked cars, fences, barriers and the
// litter of a city block at night.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

engine::MeshData groundTile(float size, float span) {
    MeshBuilder b;
    const float h = size / 2;
    b.quadWorld({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, span);
    return b.data();
}

// A kerbed pavement slab, 4 m wide along X and 20 m long along Z, 15 cm high.
engine::MeshData sidewalk() {
    MeshBuilder b;
    b.box({-2.0f, 0.0f, -10.0f}, {2.0f, 0.15f, 10.0f}, 3.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    return b.data();
}

// Dashes of the centre line along Z: 3 m painted, 3 m bare, over 24 m.
engine::MeshData roadDashes() {
    MeshBuilder b;
    for (int i = 0; i < 4; ++i) {
        const float z0 = -12.0f + float(i) * 6.0f + 1.5f;
        b.quadWorld({-0.08f, 0.006f, z0 + 3.0f}, {0.08f, 0.006f, z0 + 3.0f}, {0.08f, 0.006f, z0},
                    {-0.08f, 0.006f, z0}, 1.0f);
    }
    return b.data();
}

// A zebra crossing across a 12 m road (stripes along Z, spread along X).
engine::MeshData crossing() {
    MeshBuilder b;
    for (int i = 0; i < 10; ++i) {
        const float x0 = -5.6f + float(i) * 1.2f;
        b.quadWorld({x0, 0.006f, 1.5f}, {x0 + 0.6f, 0.006f, 1.5f}, {x0 + 0.6f, 0.006f, -1.5f},
                    {x0, 0.006f, -1.5f}, 1.0f);
    }
    return b.data();
}

// A street lamp: a tapered pole, an arm reaching over the road along -Z, and the lamp's housing.
engine::MeshData lampPole() {
    MeshBuilder b;
    b.tube({0, 0, 0}, {0, 0.5f, 0}, 0.16f, 0.12f, 12, true, 1.0f);
    b.tube({0, 0.5f, 0}, {0, 6.4f, 0}, 0.09f, 0.06f, 10, false, 1.0f);
    b.tube({0, 6.4f, 0}, {0, 6.75f, -0.35f}, 0.06f, 0.05f, 8, false, 1.0f);
    b.tube({0, 6.75f, -0.35f}, {0, 6.85f, -1.6f}, 0.05f, 0.045f, 8, true, 1.0f);
    // The housing: a flattened shell over the lens.
    b.blob({0, 6.86f, -1.85f}, {0.2f, 0.09f, 0.42f}, 12, 6,
           [](glm::vec3 p) { return glm::vec3(p.x, std::max(p.y, -0.25f), p.z); });
    return b.data();
}

engine::MeshData lampLens() {
    MeshBuilder b;
    b.blob({0, 6.8f, -1.85f}, {0.15f, 0.05f, 0.32f}, 10, 5);
    return b.data();
}

// An open cone of light from a lamp to the ground; v runs from the ground (0) to the lamp (1).
engine::MeshData lightCone(float height, float topRadius, float bottomRadius) {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= 4; ++i) {
        const float t = float(i) / 4.0f;
        profile.emplace_back(glm::mix(bottomRadius, topRadius, t), height * t);
    }
    b.lathe(profile, 20, glm::vec2(1.0f), height);
    return b.data();
}

// The car's shape in its side view (x along the car, front at +x), extruded across.
const std::vector<glm::vec2> kCarLower = {{-2.2f, 0.32f}, {2.2f, 0.32f},  {2.22f, 0.62f}, {2.1f, 0.8f},
                                          {1.2f, 0.92f},  {-1.9f, 0.98f}, {-2.2f, 0.9f},  {-2.24f, 0.6f}};
const std::vector<glm::vec2> kCarCabin = {{-1.8f, 0.96f}, {1.15f, 0.91f}, {0.4f, 1.42f}, {-1.0f, 1.43f}};
constexpr float kCarHalfWidth = 0.88f, kCabinHalfWidth = 0.74f;

// Cars are drawn along their own X and turned so that they face -Z like everything else.
glm::mat4 carFrame() {
    return glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), kUp);
}

engine::MeshData carBody() {
    MeshBuilder b;
    b.push(carFrame());
    b.prism(kCarLower, -kCarHalfWidth, kCarHalfWidth, 1.0f);
    b.prism(kCarCabin, -kCabinHalfWidth, kCabinHalfWidth, 1.0f);
    return b.data();
}

// Insets a convex outline towards its centre.
std::vector<glm::vec2> inset(const std::vector<glm::vec2>& outline, float by) {
    glm::vec2 c(0.0f);
    for (const glm::vec2& p : outline) c += p;
    c /= float(outline.size());
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : outline) out.push_back(p + glm::normalize(c - p) * by);
    return out;
}

engine::MeshData carGlass() {
    MeshBuilder b;
    b.push(carFrame());
    const std::vector<glm::vec2> side = inset(kCarCabin, 0.07f);
    // Side windows, split by the middle pillar.
    for (int sideSign = -1; sideSign <= 1; sideSign += 2) {
        const float z = float(sideSign) * (kCabinHalfWidth + 0.004f);
        for (int half = 0; half < 2; ++half) {
            std::vector<glm::vec3> ring;
            for (const glm::vec2& p : side) {
                const float x = half == 0 ? std::min(p.x, -0.32f) : std::max(p.x, -0.2f);
                ring.emplace_back(x, p.y, z);
            }
            if (sideSign < 0) std::reverse(ring.begin(), ring.end());
            b.fan(ring, 1.0f);
        }
    }
    // Windscreen and rear window on the cabin's sloped ends.
    const float w = kCabinHalfWidth - 0.06f;
    const glm::vec2 f0 = kCarCabin[1], f1 = kCarCabin[2], r0 = kCarCabin[3], r1 = kCarCabin[0];
    const glm::vec2 fo = glm::normalize(glm::vec2(f1.y - f0.y, -(f1.x - f0.x))) * 0.004f;
    const glm::vec2 ro = glm::normalize(glm::vec2(r1.y - r0.y, -(r1.x - r0.x))) * 0.004f;
    auto lerp = [](glm::vec2 a, glm::vec2 c, float t) { return glm::mix(a, c, t); };
    const glm::vec2 fa = lerp(f0, f1, 0.06f) + fo, fb = lerp(f0, f1, 0.94f) + fo;
    b.quadWorld({fa.x, fa.y, w}, {fa.x, fa.y, -w}, {fb.x, fb.y, -w}, {fb.x, fb.y, w}, 1.0f);
    const glm::vec2 ra = lerp(r0, r1, 0.08f) + ro, rb = lerp(r0, r1, 0.92f) + ro;
    b.quadWorld({ra.x, ra.y, w}, {ra.x, ra.y, -w}, {rb.x, rb.y, -w}, {rb.x, rb.y, w}, 1.0f);
    return b.data();
}

engine::MeshData carWheels() {
    MeshBuilder b;
    b.push(carFrame());
    for (float x : {-1.38f, 1.38f})
        for (float z : {-0.8f, 0.8f}) {
            const float out = z > 0 ? 0.11f : -0.11f;
            b.tube({x, 0.33f, z - out}, {x, 0.33f, z + out}, 0.33f, 0.33f, 16, true, 1.0f);
            b.tube({x, 0.33f, z + out}, {x, 0.33f, z + out * 1.12f}, 0.19f, 0.16f, 10, true, 1.0f);
        }
    return b.data();
}

// Bumpers, lamps, grille and plate, mapped onto the quarters of the "car_trim" picture:
// black plastic, red lens, clear lens, number plate.
engine::MeshData carTrim() {
    MeshBuilder b;
    b.push(carFrame());
    const glm::vec2 black0(0.0f, 0.0f), black1(0.5f, 0.5f), red0(0.5f, 0.0f), red1(1.0f, 0.5f);
    const glm::vec2 clear0(0.0f, 0.5f), clear1(0.5f, 1.0f), plate0(0.5f, 0.5f), plate1(1.0f, 1.0f);
    b.boxRegion({2.16f, 0.3f, -0.9f}, {2.32f, 0.52f, 0.9f}, black0, black1);
    b.boxRegion({-2.34f, 0.3f, -0.9f}, {-2.18f, 0.52f, 0.9f}, black0, black1);
    b.boxRegion({-1.9f, 0.34f, -0.9f}, {1.9f, 0.44f, -0.87f}, black0, black1);  // rubbing strips
    b.boxRegion({-1.9f, 0.34f, 0.87f}, {1.9f, 0.44f, 0.9f}, black0, black1);
    // Headlamps on the front face, tail lamps and the plate on the back; each quad listed with
    // its second corner towards -z on the front and +z on the back, so that it faces outwards.
    for (float z : {0.52f, -0.82f}) {
        b.quadRegion({2.2f, 0.62f, z + 0.3f}, {2.2f, 0.62f, z}, {2.16f, 0.75f, z}, {2.16f, 0.75f, z + 0.3f},
                     clear0, clear1);
        b.quadRegion({-2.25f, 0.66f, z}, {-2.25f, 0.66f, z + 0.3f}, {-2.22f, 0.84f, z + 0.3f},
                     {-2.22f, 0.84f, z}, red0, red1);
    }
    b.quadRegion({2.235f, 0.6f, 0.4f}, {2.235f, 0.6f, -0.4f}, {2.16f, 0.76f, -0.4f}, {2.16f, 0.76f, 0.4f},
                 black0, black1);
    b.quadRegion({-2.345f, 0.32f, -0.26f}, {-2.345f, 0.32f, 0.26f}, {-2.345f, 0.44f, 0.26f},
                 {-2.345f, 0.44f, -0.26f}, plate0, plate1);
    return b.data();
}

// Chain-link fencing: the mesh itself and its frame of posts and rails, `length` along X.
engine::MeshData fenceLink(float length) {
    MeshBuilder b;
    const float h = length / 2;
    b.quadWorld({-h, 0.05f, 0}, {h, 0.05f, 0}, {h, 2.25f, 0}, {-h, 2.25f, 0}, 1.0f);
    return b.data();
}

engine::MeshData fenceFrame(float length, bool leaning) {
    MeshBuilder b;
    const float h = length / 2;
    for (float x : {-h, h}) {
        b.tube({x, 0.0f, 0}, {x, 2.45f, 0}, 0.04f, 0.04f, 8, true, 1.0f);
        b.box({x - 0.12f, 0.0f, -0.12f}, {x + 0.12f, 0.12f, 0.12f}, 1.0f,
              MeshBuilder::All & ~MeshBuilder::YNeg);
    }
    b.tube({-h, 2.3f, 0}, {h, leaning ? 2.1f : 2.3f, 0}, 0.025f, 0.025f, 6, false, 1.0f);
    b.tube({-h, 0.08f, 0}, {h, 0.08f, 0}, 0.018f, 0.018f, 6, false, 1.0f);
    // Barbed wire on its arms above the top rail.
    for (float x : {-h, h}) b.tube({x, 2.45f, 0}, {x, 2.75f, 0.25f}, 0.015f, 0.015f, 4, false, 1.0f);
    for (int i = 0; i < 3; ++i) {
        const float y = 2.55f + 0.1f * float(i), z = 0.08f + 0.085f * float(i);
        b.tube({-h, y, z}, {h, y - 0.05f, z}, 0.006f, 0.006f, 3, false, 1.0f);
    }
    return b.data();
}

// A concrete road barrier, 3 m long along X.
engine::MeshData jerseyBarrier() {
    MeshBuilder b;
    b.push(glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), kUp));
    const std::vector<glm::vec2> profile = {{-0.3f, 0.0f}, {0.3f, 0.0f},   {0.3f, 0.08f}, {0.2f, 0.3f},
                                            {0.09f, 0.8f}, {-0.09f, 0.8f}, {-0.2f, 0.3f}, {-0.3f, 0.08f}};
    b.prism(profile, -1.5f, 1.5f, 1.0f);
    return b.data();
}

// A striped A-frame barrier for road works, 1.6 m wide along X.
engine::MeshData roadBarrier() {
    MeshBuilder b;
    b.box({-0.8f, 0.75f, -0.02f}, {0.8f, 1.0f, 0.02f}, 0.5f);
    b.box({-0.8f, 0.35f, -0.02f}, {0.8f, 0.5f, 0.02f}, 0.5f);
    for (float x : {-0.7f, 0.7f}) {
        b.tube({x, 0.0f, -0.35f}, {x, 1.05f, 0.0f}, 0.03f, 0.03f, 6, true, 0.5f);
        b.tube({x, 0.0f, 0.35f}, {x, 1.05f, 0.0f}, 0.03f, 0.03f, 6, true, 0.5f);
    }
    return b.data();
}

// A wheeled rubbish skip with a sloping lid, 2 m along X.
engine::MeshData dumpster() {
    MeshBuilder b;
    b.box({-1.0f, 0.18f, -0.65f}, {1.0f, 1.2f, 0.65f}, 1.0f);
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.2f, 0.65f)) *
           glm::rotate(glm::mat4(1.0f), 0.12f, glm::vec3(1, 0, 0)));
    b.box({-1.03f, 0.0f, -1.36f}, {1.03f, 0.06f, 0.04f}, 1.0f);
    b.pop();
    b.box({-1.04f, 1.0f, 0.6f}, {1.04f, 1.1f, 0.72f}, 1.0f);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.5f, 0.5f})
            b.tube({x, 0.09f, z - 0.05f}, {x, 0.09f, z + 0.05f}, 0.09f, 0.09f, 8, true, 1.0f);
    return b.data();
}

// Bin bags heaped together.
engine::MeshData trashBags() {
    MeshBuilder b;
    const glm::vec4 bags[] = {{0.0f, 0.0f, 0.0f, 0.42f},
                              {0.55f, 0.3f, 0.1f, 0.36f},
                              {-0.45f, 0.1f, 0.35f, 0.33f},
                              {0.2f, -0.4f, 0.6f, 0.3f},
                              {0.1f, 0.2f, 0.45f, 0.28f}};
    int k = 0;
    for (const glm::vec4& g : bags) {
        const float twist = float(k++) * 1.7f;
        b.blob({g.x, g.w * 0.8f + (g.z > 0.5f ? g.w : 0.0f) * 0.9f, g.y}, {g.w, g.w * 0.85f, g.w * 0.95f}, 12,
               8, [twist](glm::vec3 p) {
                   // Sagging sides, a flat bottom and a tied neck on top.
                   const float neck = p.y > 0.8f ? 0.5f + 0.5f * (1.0f - p.y) * 5.0f : 1.0f;
                   const float bulge = 1.0f + 0.12f * std::sin(p.x * 5.0f + twist) * std::cos(p.z * 4.0f);
                   return glm::vec3(p.x * neck * bulge, std::max(p.y, -0.7f) + (p.y > 0.9f ? 0.25f : 0.0f),
                                    p.z * neck * bulge);
               });
    }
    return b.data();
}

// A rain puddle: a flat, ragged patch 2 m across at unit scale.
engine::MeshData puddle() {
    MeshBuilder b;
    std::vector<glm::vec3> ring;
    const int n = 28;
    for (int i = n - 1; i >= 0; --i) {
        const float a = glm::two_pi<float>() * float(i) / float(n);
        const float r = 1.0f + 0.18f * std::sin(a * 3.0f + 0.7f) + 0.1f * std::sin(a * 7.0f + 2.1f);
        ring.emplace_back(std::cos(a) * r, 0.008f, std::sin(a) * r * 0.7f);
    }
    b.fan(ring, 2.0f);
    return b.data();
}

engine::MeshData manhole() {
    MeshBuilder b;
    b.tube({0, 0.0f, 0}, {0, 0.02f, 0}, 0.38f, 0.36f, 18, true, 0.8f);
    return b.data();
}

// A street bin on a post.
engine::MeshData streetBin() {
    MeshBuilder b;
    b.tube({0, 0.0f, 0}, {0, 0.35f, 0}, 0.04f, 0.04f, 6, false, 1.0f);
    b.tube({0, 0.35f, 0}, {0, 1.0f, 0}, 0.24f, 0.27f, 12, true, 1.0f);
    return b.data();
}

// A small lamp over a door: its bracket and its glass.
engine::MeshData wallLamp() {
    MeshBuilder b;
    b.box({-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.3f}, 0.5f);
    b.box({-0.12f, 0.05f, 0.2f}, {0.12f, 0.09f, 0.45f}, 0.5f);
    return b.data();
}

engine::MeshData wallLampGlass() {
    MeshBuilder b;
    b.box({-0.08f, -0.14f, 0.25f}, {0.08f, 0.05f, 0.41f}, 0.5f);
    return b.data();
}

// Iron stairs and landings up the side of a building; X along the wall, the wall at z = 0.
engine::MeshData fireEscape(int floors) {
    MeshBuilder b;
    const float width = 4.4f, deep = 1.3f;
    for (int f = 1; f < floors; ++f) {
        const float y = 3.8f + 3.2f * float(f - 1);
        b.box({-width / 2, y - 0.08f, 0.02f}, {width / 2, y, deep}, 1.0f);
        // Railing round the landing.
        for (float x : {-width / 2, width / 2})
            b.tube({x, y, deep}, {x, y + 1.0f, deep}, 0.02f, 0.02f, 5, false, 1.0f);
        b.tube({-width / 2, y + 1.0f, deep}, {width / 2, y + 1.0f, deep}, 0.02f, 0.02f, 5, false, 1.0f);
        b.tube({-width / 2, y + 0.5f, deep}, {width / 2, y + 0.5f, deep}, 0.015f, 0.015f, 5, false, 1.0f);
        // A flight down to the landing below, alternating direction; the lowest one is a ladder.
        const float below = f == 1 ? 2.6f : 3.8f + 3.2f * float(f - 2);
        const float dir = (f % 2) ? 1.0f : -1.0f;
        const int steps = 14;
        for (int s = 0; s < steps; ++s) {
            const float t = float(s) / float(steps);
            const float sy = glm::mix(y, below, t);
            const float sx = dir * glm::mix(-width / 2 + 0.3f, width / 2 - 0.3f, t);
            b.box({sx - 0.12f, sy - 0.04f, 0.1f}, {sx + 0.12f, sy, 0.75f}, 1.0f);
        }
        b.tube({dir * (-width / 2 + 0.3f), y + 0.9f, 0.75f}, {dir * (width / 2 - 0.3f), below + 0.9f, 0.75f},
               0.02f, 0.02f, 5, false, 1.0f);
        // Brackets into the wall.
        for (float x : {-width / 2 + 0.2f, width / 2 - 0.2f})
            b.tube({x, y - 0.05f, deep}, {x, y - 0.9f, 0.02f}, 0.025f, 0.025f, 5, false, 1.0f);
    }
    return b.data();
}

// The embankment beyond the edge of the block: concrete walls falling to a drainage channel,
// 24 m along X; the walls drop from y = 0 at z = 0 to the channel floor 6 m down.
engine::MeshData canalWalls() {
    MeshBuilder b;
    b.quadWorld({-12.0f, -6.0f, 0.0f}, {12.0f, -6.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, {-12.0f, 0.0f, 0.0f}, 3.0f);
    b.quadWorld({12.0f, -6.0f, 8.0f}, {-12.0f, -6.0f, 8.0f}, {-12.0f, 0.0f, 8.0f}, {12.0f, 0.0f, 8.0f}, 3.0f);
    b.box({-12.0f, 0.0f, -0.3f}, {12.0f, 0.2f, 0.0f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-12.0f, 0.0f, 8.0f}, {12.0f, 0.2f, 8.3f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.quadWorld({-12.0f, -6.0f, 8.0f}, {12.0f, -6.0f, 8.0f}, {12.0f, -6.0f, 0.0f}, {-12.0f, -6.0f, 0.0f},
                3.0f);
    return b.data();
}

// The sides and floor of a road-works trench, `w` by `d` and `depth` deep, open at the top.
engine::MeshData trench(float w, float d, float depth) {
    MeshBuilder b;
    const float x = w / 2, z = d / 2;
    b.quadWorld({-x, -depth, -z}, {x, -depth, -z}, {x, 0, -z}, {-x, 0, -z}, 1.5f);
    b.quadWorld({x, -depth, z}, {-x, -depth, z}, {-x, 0, z}, {x, 0, z}, 1.5f);
    b.quadWorld({-x, -depth, z}, {-x, -depth, -z}, {-x, 0, -z}, {-x, 0, z}, 1.5f);
    b.quadWorld({x, -depth, -z}, {x, -depth, z}, {x, 0, z}, {x, 0, -z}, 1.5f);
    b.quadWorld({-x, -depth, -z}, {-x, -depth, z}, {x, -depth, z}, {x, -depth, -z}, 1.5f);
    return b.data();
}

}  // namespace

void addStreetMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"ground_asphalt", groundTile(20.0f, 4.0f)});
    MeshBuilder hole;
    hole.floorWithHole(20.0f, {5.0f, 3.0f}, 4.0f);
    out.push_back({"ground_asphalt_hole", hole.data()});
    out.push_back({"sidewalk_slab", sidewalk()});
    out.push_back({"road_dashes", roadDashes()});
    out.push_back({"road_crossing", crossing()});
    out.push_back({"lamp_pole", lampPole()});
    out.push_back({"lamp_lens", lampLens()});
    out.push_back({"lamp_cone", lightCone(6.8f, 0.25f, 3.2f)});
    out.push_back({"work_lamp_cone", lightCone(5.2f, 0.38f, 3.4f)});
    out.push_back({"car_body", carBody()});
    out.push_back({"car_glass", carGlass()});
    out.push_back({"car_wheels", carWheels()});
    out.push_back({"car_trim", carTrim()});
    out.push_back({"fence_link_5", fenceLink(5.0f)});
    out.push_back({"fence_frame_5", fenceFrame(5.0f, false)});
    out.push_back({"fence_frame_5_bent", fenceFrame(5.0f, true)});
    out.push_back({"jersey_barrier", jerseyBarrier()});
    out.push_back({"road_barrier", roadBarrier()});
    out.push_back({"dumpster", dumpster()});
    out.push_back({"trash_bags", trashBags()});
    out.push_back({"puddle", puddle()});
    out.push_back({"manhole", manhole()});
    out.push_back({"street_bin", streetBin()});
    out.push_back({"wall_lamp", wallLamp()});
    out.push_back({"wall_lamp_glass", wallLampGlass()});
    out.push_back({"fire_escape_4", fireEscape(4)});
    out.push_back({"canal_walls", canalWalls()});
    out.push_back({"trench", trench(5.0f, 3.0f, 3.0f)});
}

}  // namespace meshes
