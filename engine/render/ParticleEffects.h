#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ParticleEmitter.h"

namespace engine {

class RenderAssets;
class Renderer3D;

/// Fire-and-forget effects (hits, claims, explosions, muzzle flashes, blood) drawn from a pool
/// of emitters: an emitter that has finished is reused for the next effect of the same kind.
class ParticleEffects {
public:
    static constexpr std::size_t kMaxEmitters = 64;

    /// The effects' settings come from `assets`, which outlive this.
    explicit ParticleEffects(RenderAssets& assets) : assets_(&assets) {}

    /// Plays a preset at a place, its direction along `rotation`. False for an unknown preset,
    /// or when every emitter is busy (the oldest effects keep playing).
    bool play(const std::string& preset, const glm::vec3& position,
              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    void update(float dt);
    /// The share of particles every effect emits (ParticleEmitter::setDensity).
    void setDensity(float density) { density_ = density; }
    void draw(Renderer3D& renderer) const;
    void clear();

    std::size_t emitters() const { return pool_.size(); }
    std::size_t busy() const;

private:
    struct Slot {
        std::string preset;
        std::unique_ptr<ParticleEmitter> emitter;
        glm::vec3 position;
        glm::quat rotation;
    };
    RenderAssets* assets_;
    std::vector<Slot> pool_;
    std::uint32_t seed_ = 1;
    float density_ = 1.0f;
};

}  // namespace engine
