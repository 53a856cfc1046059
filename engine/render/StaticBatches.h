#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
class MeshRenderer;
class Renderer3D;
class RenderAssets;
class World;
struct Material;

/// Props that never move, drawn as one mesh per material: the opaque, untinted renderers of the
/// world pass whose meshes have no coarser levels and whose objects stood still while the scene
/// settled, merged in world space wherever a material is shared by two meshes or more placed
/// fewer than kManyCopies times each (a mesh is drawn in one instanced call already, and the
/// copies of a much-used one are better culled one by one). A source that moves, changes its
/// mesh, material or tint, or goes away leaves its batch and is drawn on its own again; the batch
/// is merged anew without it.
class StaticBatches {
public:
    static constexpr int kManyCopies = 8;

    StaticBatches();
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    /// Notes the renderers that could be batched, with their transforms as they are now.
    void noteCandidates(World& world, RenderAssets& assets);
    /// Batches the noted renderers that are unchanged since (call a while later).
    void build(RenderAssets& assets);
    void clear();

    /// Drops the sources that changed, merges their batches again, and queues every batch; call
    /// before asking covers() in a frame.
    void draw(Renderer3D& renderer, RenderAssets& assets);
    /// True when `m` is drawn by a batch (the caller then skips it).
    bool covers(const MeshRenderer* m) const { return covered_.contains(m); }
    std::size_t batchCount() const { return batches_.size(); }

private:
    struct Source {
        Ref<MeshRenderer> renderer;
        const MeshRenderer* raw;  ///< the key in covered_, also once the renderer is gone
        const Mesh* mesh;
        const Material* material;
        std::uint64_t version;
        Vec4 color;
    };
    struct Batch {
        const Material* material;
        std::vector<Source> sources;
        std::unique_ptr<Mesh> merged;
        bool dirty = true;
    };
    static bool unchanged(const Source& s);
    void merge(Batch& batch);

    std::vector<Batch> batches_;
    std::unordered_set<const MeshRenderer*> covered_;
    std::vector<Source> noted_;
};

}  // namespace engine
