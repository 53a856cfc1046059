/*
 * Answers walking questions from the engine's navigation mesh through Detour. Each route, ray or
 * spread first builds a small query holder, snaps its points to the nearest polygon and works on
 * from there, and no mesh means an empty or negative answer. Nothing is cached between calls, so a
 * call sees the mesh the world has at that moment.
 */
#include "bot/NavRoute.h"

#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace bot {
namespace {

using engine::Vec3;

// A path over more polygons than this comes back cut short, and find() then treats it as a partial
// one.
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = 128;
// Half sizes of the search box: a point may be up to 3 units off the mesh sideways and 4 up or
// down.
const float kExtents[3] = {3.0f, 4.0f, 3.0f};

struct Query {
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    // The query stays null when the world has no navigation system or no mesh, so callers must
    // check it before use.
    explicit Query(engine::World& world) {
        engine::NavigationSystem* nav = engine::NavigationSystem::of(world);
        engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
        query = mesh ? mesh->query() : nullptr;
        filter.setIncludeFlags(0xffff);
    }
    // Detour also reports success when the box holds no polygon, leaving the reference 0; onMesh
    // means something only when the result is not 0.
    dtPolyRef poly(const Vec3& p, Vec3& onMesh) const {
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(&p.x, kExtents, &filter, &ref, &onMesh.x))) return 0;
        return ref;
    }
};

}  // namespace

bool NavRoute::straight(const Vec3& from, const Vec3& to) const {
    Query q(world_);
    if (!q.query) return false;
    Vec3 start;
    const dtPolyRef a = q.poly(from, start);
    if (!a) return false;
    float t = 0.0f;
    float normal[3];
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(q.query->raycast(a, &start.x, &to.x, &q.filter, &t, normal, polys, &count, kMaxPolys)))
        return false;
    // Detour sets t to the largest float when the ray reaches its end and to a fraction from 0 to
    // 1 when a wall stops it.
    return t > 1.0f;
}

std::vector<Vec3> NavRoute::find(const Vec3& from, const Vec3& to) const {
    Query q(world_);
    if (!q.query) return {};
    Vec3 start, end;
    const dtPolyRef a = q.poly(from, start), b = q.poly(to, end);
    if (!a || !b) return {};
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(q.query->findPath(a, b, &start.x, &end.x, &q.filter, polys, &count, kMaxPolys)) ||
        count == 0)
        return {};
    // A partial path ends short of the goal: walk to where it ends.
    if (polys[count - 1] != b) q.query->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);
    // Three floats per corner. A route with more corners than fit is cut off, so its last corner
    // is then not the goal.
    float corners[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(q.query->findStraightPath(&start.x, &end.x, polys, count, corners, nullptr, nullptr,
                                                 &n, kMaxCorners)))
        return {};
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

std::optional<float> NavRoute::length(const Vec3& from, const Vec3& to) const {
    const auto corners = find(from, to);
    if (corners.empty()) return std::nullopt;
    // Counts the step from the real start to its snapped point: 0.5 off the mesh, then legs of 3
    // and 4, gives 7.5. A partial route is measured only as far as it goes.
    float total = glm::length(corners.front() - from);
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

std::optional<Vec3> NavRoute::nearest(const Vec3& point, float reach) const {
    engine::NavigationSystem* nav = engine::NavigationSystem::of(world_);
    return nav ? nav->samplePosition(point, reach, 0xffff) : std::nullopt;
}

std::vector<Vec3> NavRoute::spread(float spacing) const {
    Query q(world_);
    if (!q.query) return {};
    const dtNavMesh* mesh = q.query->getAttachedNavMesh();
    // Starts inside out, so that the first tile sets both ends; if no tile holds data, it stays so
    // and the check below returns nothing.
    Vec3 lo(1e9f), hi(-1e9f);
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], tile->header->bmin[i]);
            hi[i] = std::max(hi[i], tile->header->bmax[i]);
        }
    }
    std::vector<Vec3> out;
    if (lo.x > hi.x) return out;
    const float midY = (lo.y + hi.y) / 2.0f;
    // The box is one cell wide and taller than the whole mesh, so a cell finds ground at any
    // height but gives one point at most, even where floors are stacked.
    const float ext[3] = {spacing / 2.0f, (hi.y - lo.y) / 2.0f + 1.0f, spacing / 2.0f};
    // Samples cell centres: 10 units at a spacing of 4 gives offsets 2 and 6. Spacing must be
    // above zero, or the loops never advance.
    for (float x = lo.x + spacing / 2.0f; x < hi.x; x += spacing)
        for (float z = lo.z + spacing / 2.0f; z < hi.z; z += spacing) {
            const Vec3 c(x, midY, z);
            dtPolyRef ref = 0;
            Vec3 p;
            if (dtStatusSucceed(q.query->findNearestPoly(&c.x, ext, &q.filter, &ref, &p.x)) && ref)
                out.push_back(p);
        }
    return out;
}

}  // namespace bot
