// Street buildings: brick or rendered walls with recessed windows, string courses, a cornice and
// a parapet; every pane, lit or dark, comes from one picture so that all of them draw in one call.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// Turns a table of building plans into three meshes each: walls, trim and window panes. For every
// plan the four facades are laid out first, as lists of rectangular openings in flat facade
// coordinates. A second pass then cuts those openings out of the walls, lines their recesses,
// closes them with panes and adds the trim. Both passes share the facade list, so the wall, the
// recess, the pane and the trim of an opening agree on its edges. Random choices are made only
// during the layout, from a generator seeded by the plan.
constexpr float kGroundFloor = 3.8f;
constexpr float kUpperFloor = 3.2f;
constexpr float kParapet = 0.9f;
constexpr float kReveal = 0.22f;

// The two chances are compared with draws in [0, 1). On the ground floor litChance is scaled down,
// so 0.3 becomes 0.12 there. wallSpan is the length of wall that one repeat of the texture covers.
struct BuildingPlan {
    const char* name;
    float width, depth;
    int floors;
    int colsFront, colsSide;
    bool shop;
    bool sideWindows;
    float litChance;
    float brokenChance;  ///< of a dark pane being smashed
    float wallSpan;
    std::uint32_t seed;
};

/// A small deterministic generator: the same building comes out of every build.
class Dice {
public:
    // The shifts in next() map zero to zero, so a zero state would give zeros for good. The
    // multiplication spreads small seeds such as 3 and 5 far apart, and none of the seeds in use
    // leads to a zero state.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never
        // rounds up to 1.
        return float(state_ >> 8) / float(1u << 24);
    }

private:
    std::uint32_t state_;
};

// A rectangle in facade coordinates, s along the wall and t up from the ground, with s0 < s1 and
// t0 < t1.
struct Opening {
    float s0, s1, t0, t1;
    enum Kind { Window, Door, Shop } kind = Window;
    int pane = 8;  ///< cell of the window picture: 0-7 lit, 8-11 dark
};

struct Facade {
    glm::mat4 frame;  ///< (s, t, n) to building space
    float width;
    float uOffset;  ///< where the wall's texture continues from the previous facade
    std::vector<Opening> openings;
};

// The window picture: lit rooms in cells 0-7, dark panes in 8-11, the shop front below them.
void paneRegion(int cell, glm::vec2& uv0, glm::vec2& uv1) {
    // The picture is a 4 by 4 grid read row by row: cell 6 is column 2, row 1, so its region
    // starts at (0.5, 0.25).
    const int cx = cell % 4, cy = cell / 4;
    uv0 = {float(cx) * 0.25f, float(cy) * 0.25f};
    uv1 = uv0 + glm::vec2(0.25f);
}

// Passing the number of floors gives the roof's height: four floors give 3.8 + 3 * 3.2 = 13.4.
float floorBottom(int f) {
    return f == 0 ? 0.0f : kGroundFloor + kUpperFloor * float(f - 1);
}

// The wall of one facade minus its openings, as horizontal bands of quads.
void buildWall(MeshBuilder& b, const Facade& f, float height, float span) {
    // Cutting at every opening's bottom and top means that an opening either fills a band's whole
    // height or is absent from it. With a door from 0 to 2.6 and windows from 1.0 to 2.8, the
    // bands split at 1.0, 2.6 and 2.8, and only the middle one of the lower three has both kinds
    // of hole.
    std::vector<float> breaks{0.0f, height};
    for (const Opening& o : f.openings) breaks.insert(breaks.end(), {o.t0, o.t1});
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float ta = breaks[i], tb = breaks[i + 1];
        std::vector<std::pair<float, float>> holes;
        for (const Opening& o : f.openings)
            if (o.t0 <= ta + 1e-4f && o.t1 >= tb - 1e-4f) holes.emplace_back(o.s0, o.s1);
        std::sort(holes.begin(), holes.end());
        float s = 0.0f;
        auto piece = [&](float s0, float s1) {
            if (s1 - s0 < 1e-4f) return;
            // The texture is measured down from the parapet's top and along the running offset, so
            // the pattern carries on across bands and around the corners between successive
            // facades.
            const glm::vec2 uv0(f.uOffset + s0, height - tb), uv1(f.uOffset + s1, height - ta);
            b.quadRegion({s0, ta, 0}, {s1, ta, 0}, {s1, tb, 0}, {s0, tb, 0}, uv0 / span, uv1 / span);
        };
        for (const auto& [h0, h1] : holes) {
            piece(s, h0);
            // Taking the maximum keeps the position from moving back should two holes overlap;
            // piece() then drops the empty or negative stretch.
            s = std::max(s, h1);
        }
        piece(s, f.width);
    }
}

// The four sides of an opening's recess, in the wall's material.
void buildReveal(MeshBuilder& b, const Opening& o, float depth, float span) {
    // Negative n goes into the wall. The corners of each quad run counter-clockwise as seen from
    // inside the opening, so reordering them would turn the face away.
    const float d = -depth;
    b.quadWorld({o.s0, o.t0, 0}, {o.s1, o.t0, 0}, {o.s1, o.t0, d}, {o.s0, o.t0, d}, span);
    b.quadWorld({o.s0, o.t1, d}, {o.s1, o.t1, d}, {o.s1, o.t1, 0}, {o.s0, o.t1, 0}, span);
    b.quadWorld({o.s0, o.t0, 0}, {o.s0, o.t0, d}, {o.s0, o.t1, d}, {o.s0, o.t1, 0}, span);
    b.quadWorld({o.s1, o.t0, d}, {o.s1, o.t0, 0}, {o.s1, o.t1, 0}, {o.s1, o.t1, d}, span);
}

void buildBuilding(const BuildingPlan& plan, std::vector<MeshRecipe>& out) {
    Dice dice(plan.seed);
    const float w = plan.width, dp = plan.depth;
    const float mainTop = floorBottom(plan.floors);
    const float height = mainTop + kParapet;

    // The facades go round the building from the front (+Z), each starting at the corner where the
    // one before ends, and uOffset is the sum of the widths already passed.
    std::vector<Facade> facades(4);
    facades[0] = {.frame = uprightFrame({-w / 2, 0, dp / 2}, {1, 0, 0}, {0, 0, 1}),
                  .width = w,
                  .uOffset = 0.0f,
                  .openings = {}};
    facades[1] = {.frame = uprightFrame({w / 2, 0, dp / 2}, {0, 0, -1}, {1, 0, 0}),
                  .width = dp,
                  .uOffset = w,
                  .openings = {}};
    facades[2] = {.frame = uprightFrame({w / 2, 0, -dp / 2}, {-1, 0, 0}, {0, 0, -1}),
                  .width = w,
                  .uOffset = w + dp,
                  .openings = {}};
    facades[3] = {.frame = uprightFrame({-w / 2, 0, -dp / 2}, {0, 0, 1}, {-1, 0, 0}),
                  .width = dp,
                  .uOffset = 2 * w + dp,
                  .openings = {}};

    for (int fi = 0; fi < 4; ++fi) {
        Facade& f = facades[size_t(fi)];
        const bool side = fi % 2 == 1;
        // A side without windows keeps an empty list and draws no dice; the second pass still
        // gives it a wall, plinth and cornice.
        if (side && !plan.sideWindows) continue;
        const int cols = side ? plan.colsSide : plan.colsFront;
        const float pitch = f.width / float(cols);
        // The door takes the last column beside a shop, the middle one on a plain front and the
        // first at the back; -1 matches no column, so the sides have none.
        const int doorCol = fi == 0 ? (plan.shop ? cols - 1 : cols / 2) : (fi == 2 ? 0 : -1);
        for (int fl = 0; fl < plan.floors; ++fl) {
            const float base = floorBottom(fl);
            if (fl == 0 && fi == 0 && plan.shop) {
                // The shop stops short of the door's column: 16 wide with 4 columns gives a pitch
                // of 4, so it ends at 11.6 and the door starts at 13.25.
                const float end = pitch * float(cols - 1) - 0.4f;
                f.openings.push_back({0.9f, end, 0.45f, 3.25f, Opening::Shop, 12});
            }
            for (int c = 0; c < cols; ++c) {
                const float mid = pitch * (float(c) + 0.5f);
                if (fl == 0 && c == doorCol) {
                    f.openings.push_back({mid - 0.75f, mid + 0.75f, 0.0f, 2.6f, Opening::Door, 8});
                    continue;
                }
                // Must come after the door test, or a shop would lose its door.
                if (fl == 0 && fi == 0 && plan.shop) continue;
                const float sill = base + (fl == 0 ? 1.0f : 0.95f), top = sill + (fl == 0 ? 1.8f : 1.6f);
                Opening o{mid - 0.62f, mid + 0.62f, sill, top, Opening::Window, 8};
                // Fewer rooms are lit low down, where the shops and stairwells are.
                const float chance = plan.litChance * (fl == 0 ? 0.4f : 1.0f);
                // A lit window uses two draws and a dark one three, so changing a chance or the
                // order of draws alters the windows that follow as well.
                const float pick = dice.next();
                if (dice.next() < chance) {
                    o.pane = std::min(7, int(pick * 8.0f));
                    // The order of these two lines matters. Picks from 0.75 up to 0.875 land on
                    // cell 6 and are sent to 0, then picks below 0.03 are given 6, leaving it 3%
                    // of lit windows instead of an eighth.
                    if (o.pane == 6) o.pane = 0;  // the figure at the window stays rare
                    if (pick < 0.03f) o.pane = 6;
                } else {
                    o.pane = dice.next() < plan.brokenChance ? 11 : 8 + std::min(2, int(pick * 3.0f));
                }
                f.openings.push_back(o);
            }
        }
    }

    // The three builders get the same frame pushed and popped together, so one facade's
    // coordinates serve them all.
    MeshBuilder walls, trim, panes;
    for (const Facade& f : facades) {
        walls.push(f.frame);
        trim.push(f.frame);
        panes.push(f.frame);
        buildWall(walls, f, height, plan.wallSpan);
        std::vector<std::pair<float, float>> plinthGaps;
        for (const Opening& o : f.openings) {
            const float depth = o.kind == Opening::Door ? 0.45f : kReveal;
            buildReveal(walls, o, depth, plan.wallSpan);
            const glm::vec3 a{o.s0, o.t0, -depth}, bb{o.s1, o.t0, -depth}, c{o.s1, o.t1, -depth},
                d{o.s0, o.t1, -depth};
            glm::vec2 uv0, uv1;
            paneRegion(o.pane, uv0, uv1);
            if (o.kind == Opening::Shop) uv1.x = 1.0f;  // the shop front spans its whole row
            panes.quadRegion(a, bb, c, d, uv0, uv1);
            if (o.kind == Opening::Window) {
                trim.box({o.s0 - 0.08f, o.t0 - 0.09f, -0.04f}, {o.s1 + 0.08f, o.t0, 0.07f}, 1.0f);
                trim.box({o.s0 - 0.05f, o.t1, -0.02f}, {o.s1 + 0.05f, o.t1 + 0.16f, 0.03f}, 1.0f,
                         MeshBuilder::All & ~MeshBuilder::YNeg);
            } else {
                // A stone surround and a step for doors and the shop.
                trim.box({o.s0 - 0.18f, o.t1, -0.02f}, {o.s1 + 0.18f, o.t1 + 0.22f, 0.08f}, 1.0f);
                if (o.kind == Opening::Door)
                    trim.box({o.s0 - 0.1f, 0.0f, 0.0f}, {o.s1 + 0.1f, 0.14f, 0.35f}, 1.0f,
                             MeshBuilder::All & ~MeshBuilder::YNeg);
                plinthGaps.emplace_back(o.s0, o.s1);
            }
        }
        // Plinth along the foot of the wall, broken at doors.
        std::sort(plinthGaps.begin(), plinthGaps.end());
        // The strip overshoots both ends by 0.05, as far as it stands out from the wall, so
        // neighbouring strips meet at the corners. With gaps at 0.9-11.6 and 13.25-14.75 on a wall
        // 16 wide, the pieces are -0.05 to 0.9, 11.6 to 13.25 and 14.75 to 16.05.
        float s = -0.05f;
        for (const auto& [g0, g1] : plinthGaps) {
            if (g0 > s)
                trim.box({s, 0.0f, -0.02f}, {g0, 0.45f, 0.05f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
            s = g1;
        }
        trim.box({s, 0.0f, -0.02f}, {f.width + 0.05f, 0.45f, 0.05f}, 1.0f,
                 MeshBuilder::All & ~MeshBuilder::YNeg);
        for (int fl = 1; fl < plan.floors; ++fl) {
            const float t = floorBottom(fl);
            trim.box({-0.07f, t - 0.02f, -0.02f}, {f.width + 0.07f, t + 0.14f, 0.07f}, 1.0f);
        }
        trim.box({-0.22f, mainTop - 0.35f, -0.02f}, {f.width + 0.22f, mainTop, 0.22f}, 1.0f);
        trim.box({-0.06f, height, -0.3f}, {f.width + 0.06f, height + 0.08f, 0.06f}, 1.0f);
        walls.pop();
        trim.pop();
        panes.pop();
    }
    // The roof is given in building space, so it has to come after the facade frames are popped.
    // It lies kParapet below the top of the walls.
    walls.quadWorld({-w / 2, mainTop, dp / 2}, {w / 2, mainTop, dp / 2}, {w / 2, mainTop, -dp / 2},
                    {-w / 2, mainTop, -dp / 2}, plan.wallSpan);

    const std::string base = plan.name;
    out.push_back({base, walls.data()});
    out.push_back({base + "_trim", trim.data()});
    out.push_back({base + "_windows", panes.data()});
}

}  // namespace

// Appends three recipes per plan, the walls under the plain name and the others with a suffix.
void addBuildingMeshes(std::vector<MeshRecipe>& out) {
    const BuildingPlan plans[] = {
        {.name = "bld_brick_a",
         .width = 20.0f,
         .depth = 16.0f,
         .floors = 4,
         .colsFront = 6,
         .colsSide = 4,
         .shop = false,
         .sideWindows = true,
         .litChance = 0.3f,
         .brokenChance = 0.04f,
         .wallSpan = 2.0f,
         .seed = 3},
        {.name = "bld_brick_b",
         .width = 16.0f,
         .depth = 14.0f,
         .floors = 3,
         .colsFront = 4,
         .colsSide = 3,
         .shop = true,
         .sideWindows = true,
         .litChance = 0.28f,
         .brokenChance = 0.03f,
         .wallSpan = 2.0f,
         .seed = 5},
        {.name = "bld_plaster_c",
         .width = 18.0f,
         .depth = 16.0f,
         .floors = 5,
         .colsFront = 5,
         .colsSide = 4,
         .shop = false,
         .sideWindows = true,
         .litChance = 0.25f,
         .brokenChance = 0.05f,
         .wallSpan = 3.0f,
         .seed = 7},
        {.name = "bld_brick_d",
         .width = 18.0f,
         .depth = 14.0f,
         .floors = 2,
         .colsFront = 5,
         .colsSide = 3,
         .shop = false,
         .sideWindows = false,
         .litChance = 0.12f,
         .brokenChance = 0.35f,
         .wallSpan = 2.0f,
         .seed = 11},
    };
    for (const BuildingPlan& s : plans) buildBuilding(s, out);
}

}  // namespace meshes
