/*
 * Builds a one-tile Detour navigation mesh from triangles and answers questions about it. build()
 * runs Recast's chain, where each stage reads the one before: height field, compact field,
 * regions, contours, polygons, detail heights. The first stage that fails ends it with a message.
 * An area id travels along as a Recast area and ends as one flag bit per polygon, which is what
 * the area masks of samplePosition() and NavCrowd are tested against. The finished NavMesh owns
 * the Detour mesh and its query, and keeps the settings because later cost look-ups read them.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Recast's area 0 means "not walkable", so our area a is Recast area a + 1.
constexpr unsigned char kRecastAreaOffset = 1;
// Detour takes at most DT_VERTS_PER_POLYGON, also 6, so this cannot be raised alone.
constexpr int kMaxVertsPerPoly = 6;
// Size of the query's node pool; a path search that uses it up ends with a partial path.
constexpr int kQueryNodes = 4096;

// Owns one Recast object, so that each early return in build() frees what was made so far. The
// pointer is null when the allocation failed and must be tested before use. Copying is off because
// two owners would free it twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* q) : p(q) {}
    ~RcPtr() {
        if (p) Free(p);
    }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

bool walkableNormal(const float* v0, const float* v1, const float* v2, float minNormalY) {
    const glm::vec3 a(v0[0], v0[1], v0[2]), b(v1[0], v1[1], v1[2]), c(v2[0], v2[1], v2[2]);
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float l = glm::length(n);
    return l > 1e-12f && n.y / l > minNormalY;
}

}  // namespace

// A size of 0 or less means "derive it": an agent radius of 0.5 gives cells of 0.25, and from
// those resolvedCellHeight() gets 0.125.
float NavSettings::resolvedCellSize() const {
    if (cellSize > 0.0f) return cellSize;
    return std::clamp(agentRadius * 0.5f, 0.05f, 0.5f);
}

float NavSettings::resolvedCellHeight() const {
    if (cellHeight > 0.0f) return cellHeight;
    return std::clamp(resolvedCellSize() * 0.5f, 0.02f, 0.25f);
}

// Unknown areas and costs that are not finite or lie below 1 count as 1. Detour's search estimates
// what is left by straight distance, and a cheaper area would make that estimate too high and the
// path found not the cheapest.
float NavSettings::areaCost(int area) const {
    if (area < 0 || area >= int(areaCosts.size())) return 1.0f;
    const float c = areaCosts[std::size_t(area)];
    return std::isfinite(c) && c >= 1.0f ? c : 1.0f;
}

// Either pointer may be null when build() gave up halfway; Detour's free functions accept that.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

Result<std::unique_ptr<NavMesh>> NavMesh::build(const NavGeometry& geometry, const NavSettings& s) {
    using Built = Result<std::unique_ptr<NavMesh>>;
    auto badPositive = [](float f) { return !std::isfinite(f) || f <= 0.0f; };
    // The cell sizes need only be finite here, since 0 or less asks for the derived value.
    if (badPositive(s.agentRadius) || badPositive(s.agentHeight) || !std::isfinite(s.agentMaxClimb) ||
        s.agentMaxClimb < 0.0f || !std::isfinite(s.agentMaxSlope) || s.agentMaxSlope <= 0.0f ||
        s.agentMaxSlope >= 90.0f || !std::isfinite(s.cellSize) || !std::isfinite(s.cellHeight)) {
        return Built::failure(
            "agent radius and height must be positive, climb not negative, slope between 0 and 90 degrees");
    }
    if (geometry.empty()) {
        return Built::failure("no walkable or obstacle colliders");
    }
    // One NaN or infinite vertex would spoil the bounds and with them the grid size.
    for (float f : geometry.vertices())
        if (!std::isfinite(f)) {
            return Built::failure("geometry has a non-finite vertex");
        }

    const float cs = s.resolvedCellSize(), ch = s.resolvedCellHeight();
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid does not promise more room or
    // higher steps than the agent can use. With cells of 0.25 by 0.125, a height of 1.9 becomes 16
    // cells, a climb of 0.4 becomes 3 and a radius of 0.6 becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as side lengths in cells and Recast wants areas: 8 becomes 64.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // The setting counts in cells. Recast takes either 0, which turns the extra height samples
    // off, or at least 0.9 of a cell.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = ch * s.detailSampleMaxError;

    const std::vector<float>& verts = geometry.vertices();
    const std::vector<int>& tris = geometry.triangles();
    const int nv = int(verts.size() / 3);
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Room above the highest surface for an agent standing on it.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits because two large sides would overflow an int. A grid of
    // 4000 x 4000 just fits, which is 1000 units a side with cells of 0.25.
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 16'000'000) {
        return Built::failure("the map is too large for the cell size (" + std::to_string(cfg.width) + " x " +
                              std::to_string(cfg.height) + " cells)");
    }

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Built::failure("out of memory for the height field");
    }

    // Walkable surfaces first, then obstacles: a span merged from both keeps the obstacle's
    // non-walkable top only when the obstacle comes last.
    const float minNormalY = std::cos(s.agentMaxSlope / 180.0f * 3.14159265f);
    std::vector<int> walkTris, blockTris;
    std::vector<unsigned char> walkAreas;
    const std::vector<std::uint8_t>& areas = geometry.areas();
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const int* tri = &tris[t * 3];
        if (areas[t] == NavGeometry::kObstacle) {
            blockTris.insert(blockTris.end(), tri, tri + 3);
            continue;
        }
        // Triangles too steep to walk on are still rasterised, with the null area, so they stay
        // solid and can block.
        walkTris.insert(walkTris.end(), tri, tri + 3);
        const bool flat = walkableNormal(&verts[std::size_t(tri[0]) * 3], &verts[std::size_t(tri[1]) * 3],
                                         &verts[std::size_t(tri[2]) * 3], minNormalY);
        // Ids above 15 are held at 15, because an area must fit one of the 16 flag bits made
        // further down.
        walkAreas.push_back(flat ? (unsigned char)(std::min<int>(areas[t], 15) + kRecastAreaOffset)
                                 : RC_NULL_AREA);
    }
    const std::vector<unsigned char> blockAreas(blockTris.size() / 3, RC_NULL_AREA);
    if (!walkTris.empty() && !rcRasterizeTriangles(&ctx, verts.data(), nv, walkTris.data(), walkAreas.data(),
                                                   int(walkTris.size() / 3), *solid, cfg.walkableClimb)) {
        return Built::failure("could not rasterise the walkable colliders");
    }
    if (!blockTris.empty() &&
        !rcRasterizeTriangles(&ctx, verts.data(), nv, blockTris.data(), blockAreas.data(),
                              int(blockTris.size() / 3), *solid, cfg.walkableClimb)) {
        return Built::failure("could not rasterise the obstacle colliders");
    }
    // The order matters. The first filter makes low lips within climbing height walkable; the next
    // two take away ledges and spans without headroom. Run last, it could give back what they
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return Built::failure("could not build the compact height field");
    }
    // Erosion pulls the walkable area in from walls by the agent's radius, so a path for the
    // agent's centre leaves room for its body. It has to come before the distance field and the
    // regions, which are computed from the shrunken area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Built::failure("could not build the walkable regions");
    }
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset,
                                    RC_CONTOUR_TESS_WALL_EDGES)) {
        return Built::failure("could not build the region contours");
    }
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        return Built::failure("could not build the polygon mesh");
    }
    // Recast reports success even when no surface survived the filters, so an empty result needs
    // its own test.
    if (pmesh->npolys == 0) {
        return Built::failure("nothing walkable (no flat surface wide and high enough for the agent)");
    }
    // Detour stores vertex indices in 16 bits and refuses such a tile; testing here gives a
    // clearer message.
    if (pmesh->nverts >= 0xffff) {
        return Built::failure("too many polygon vertices for one tile");
    }
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return Built::failure("could not build the detail mesh");
    }

    std::vector<unsigned short> flags(std::size_t(pmesh->npolys));
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Takes the offset off again and gives each area its own bit. Area 3 went in as Recast
        // area 4, comes back as 3 and gets flag 8, so the mask 0xfff7 shuts it out.
        const int area = pmesh->areas[i] == RC_NULL_AREA ? 0 : pmesh->areas[i] - kRecastAreaOffset;
        pmesh->areas[i] = (unsigned char)area;
        flags[std::size_t(i)] = (unsigned short)(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in rcConfig, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up the nearest-polygon look-ups.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Built::failure("could not create the navigation data");
    }
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_) {
        dtFree(data);
        return Built::failure("out of memory for the navigation mesh");
    }
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds, and the NavMesh destructor
    // then releases it. When init fails the data is still ours to free.
    if (dtStatusFailed(nav->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Built::failure("could not initialise the navigation mesh");
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        return Built::failure("could not initialise the navigation query");
    }
    return nav;
}

std::optional<glm::vec3> NavMesh::samplePosition(const glm::vec3& point, float maxDistance,
                                                 std::uint32_t areaMask) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z) ||
        !std::isfinite(maxDistance) || maxDistance <= 0.0f || (areaMask & 0xffffu) == 0)
        return std::nullopt;
    dtQueryFilter filter;
    filter.setIncludeFlags((unsigned short)(areaMask & 0xffffu));
    filter.setExcludeFlags(0);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding no polygon is not an error to Detour: the call succeeds and leaves the reference at
    // 0.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
    // The search covers a box, whose corners lie further away than maxDistance. With a limit of 1,
    // a point found 0.9 off in both x and z is 1.27 away and is turned down.
    if (glm::distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

// Vertices are written as they are met, while the faces are collected per area, so that each area
// becomes a single group at the end. Triangles share no vertices, and OBJ counts from 1: the first
// face is 1 2 3, the second 4 5 6.
void NavMesh::writeObj(std::ostream& out) const {
    const dtNavMesh& mesh = *mesh_;
    std::map<int, std::ostringstream> faces;
    int vertex = 0;
    out << "# navigation mesh: " << polygonCount() << " polygons\n";
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // A detail triangle takes four bytes: three vertex indices and one of edge flags.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners and the rest run on
                    // into the detail vertices: with 5 corners, index 7 is detail vertex vertBase
                    // + 2.
                    const float* v =
                        tri[k] < p.vertCount
                            ? &tile->verts[p.verts[tri[k]] * 3]
                            : &tile->detailVerts[(pd.vertBase + unsigned(tri[k] - p.vertCount)) * 3];
                    out << "v " << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
                }
                faces[p.getArea()] << "f " << vertex + 1 << ' ' << vertex + 2 << ' ' << vertex + 3 << '\n';
                vertex += 3;
            }
        }
    }
    for (const auto& [area, text] : faces) out << "g area_" << area << '\n' << text.str();
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    int n = 0;
    // A tile slot without a header is empty and adds nothing.
    for (int t = 0; t < mesh.getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh.getTile(t); tile && tile->header) n += tile->header->polyCount;
    return n;
}

}  // namespace engine
