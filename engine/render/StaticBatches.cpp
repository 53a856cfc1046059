/*
 * Merges renderers that stood still into one world-space mesh per material. noteCandidates()
 * records what each suitable renderer looks like, build() later groups those that have not
 * changed, and draw() rechecks the sources in each call before queueing the batches. covered_ must
 * match the sources held in batches_, since covers() answers from it and a renderer missing from
 * both would be drawn by its own path. The merging itself waits for draw(), which does it only for
 * batches marked dirty.
 */
#include "engine/render/StaticBatches.h"

#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer3D.h"

namespace engine {
namespace {

/// What a renderer draws now, when a batch could hold it; null mesh when it cannot.
struct Drawn {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
};

Drawn batchable(MeshRenderer& m, RenderAssets& assets) {
    // A batch is queued in the world pass with the default white tint, so a renderer of the view
    // pass or with a colour of its own cannot join.
    if (!m.isActiveAndEnabled() || m.viewPass || m.color != Vec4(1.0f)) return {};
    const Mesh* mesh = m.resolvedMesh(assets);
    const Material* material = m.resolvedMaterial(assets);
    if (!mesh || !material || material->blend != BlendMode::Opaque || mesh->levelCount() > 0) return {};
    return {mesh, material};
}

}  // namespace

StaticBatches::StaticBatches() = default;
StaticBatches::~StaticBatches() = default;

void StaticBatches::clear() {
    batches_.clear();
    covered_.clear();
    noted_.clear();
}

void StaticBatches::noteCandidates(World& world, RenderAssets& assets) {
    noted_.clear();
    for (MeshRenderer* m : world.findObjectsOfType<MeshRenderer>()) {
        const Drawn d = batchable(*m, assets);
        if (d.mesh) noted_.push_back({m, m, d.mesh, d.material, m->transform().version(), m->color});
    }
}

void StaticBatches::build(RenderAssets& assets) {
    batches_.clear();
    covered_.clear();
    // The candidates still as they were when noted, by material.
    std::map<const Material*, std::vector<Source>> byMaterial;
    for (const Source& s : noted_) {
        MeshRenderer* m = s.renderer.get();
        // A material swapped since noting is not compared here; draw() finds it and drops the
        // source.
        if (!m || batchable(*m, assets).mesh != s.mesh || !unchanged(s)) continue;
        byMaterial[s.material].push_back(s);
    }
    noted_.clear();
    for (auto& [material, all] : byMaterial) {
        // A mesh placed many times is drawn in one instanced call already, each copy culled on
        // its own: merging it would only draw its far copies too.
        std::map<const Mesh*, int> copies;
        for (const Source& s : all) ++copies[s.mesh];
        std::vector<Source> sources;
        // With 8 crates, 2 doors and 1 table of one material, the crates stay out and the other
        // three renderers are merged.
        for (const Source& s : all)
            if (copies[s.mesh] < kManyCopies) sources.push_back(s);
        std::set<const Mesh*> meshes;
        for (const Source& s : sources) meshes.insert(s.mesh);
        // A single remaining mesh gains nothing from merging, as its copies already share one
        // instanced call.
        if (meshes.size() < 2) continue;
        Batch batch{material, std::move(sources), nullptr, true};
        for (const Source& s : batch.sources) covered_.insert(s.raw);
        batches_.push_back(std::move(batch));
    }
}

bool StaticBatches::unchanged(const Source& s) {
    const MeshRenderer* m = s.renderer.get();
    return m && m->isActiveAndEnabled() && m->transform().version() == s.version && m->color == s.color &&
           !m->viewPass;
}

void StaticBatches::merge(Batch& batch) {
    MeshData all;
    // Handles and meshes are used without a null test because draw() has just dropped each source
    // that was gone or had changed.
    for (const Source& s : batch.sources) all.append(s.mesh->data(), s.renderer->transform().localToWorld());
    batch.merged = std::make_unique<Mesh>("static:" + batch.material->name, std::move(all));
    batch.dirty = false;
}

void StaticBatches::draw(Renderer3D& renderer, RenderAssets& assets) {
    for (Batch& batch : batches_) {
        // A source that moved or changed (or whose object went) is drawn by itself from now on.
        for (std::size_t i = 0; i < batch.sources.size();) {
            const Source& s = batch.sources[i];
            MeshRenderer* m = s.renderer.get();
            if (unchanged(s)) {
                const Drawn now = batchable(*m, assets);
                if (now.mesh == s.mesh && now.material == s.material) {
                    ++i;
                    continue;
                }
            }
            // The key is erased before the last source overwrites this slot, as `s` refers to the
            // slot itself. The index does not advance, so the source moved in is checked next.
            covered_.erase(s.raw);
            batch.sources[i] = batch.sources.back();
            batch.sources.pop_back();
            batch.dirty = true;
        }
        if (batch.sources.empty()) continue;
        if (batch.dirty) merge(batch);
        // The vertices are already in world space, hence the identity matrix. The renderer holds
        // pointers to the mesh and material until its end(), so the batches must not be cleared or
        // rebuilt before that.
        renderer.draw(*batch.merged, *batch.material, Mat4(1.0f));
    }
}

}  // namespace engine
