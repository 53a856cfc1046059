#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer3D.h"

namespace engine {

/// What an emitter makes: how many, how fast, how long, and how colour and size change over a
/// particle's life (linear from start to end).
struct ParticleSettings {
    float duration = 1.0f;  ///< seconds of continuous emission per play (loops restart it)
    bool loop = false;
    float rate = 0.0f;  ///< particles per second while playing
    int burst = 0;      ///< particles at the start of each play
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 3.0f;
    float spread = 180.0f;  ///< half-angle of the cone around `direction`, degrees; 180 = all round
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  ///< in the emitter's own space
    float radius = 0.0f;                    ///< particles start anywhere within this sphere
    glm::vec3 gravity{0.0f};                ///< metres per second squared, world space
    float drag = 0.0f;                      ///< fraction of speed lost per second
    float sizeStart = 0.2f, sizeEnd = 0.0f;
    glm::vec4 colorStart{1.0f};
    glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    BlendMode blend = BlendMode::Additive;
    int maxParticles = 256;  ///< the pool's size; emission beyond it is dropped
};

/// A CPU particle system: a fixed pool of particles simulated in world space. Playing again
/// reuses the pool; nothing is allocated after construction.
class ParticleEmitter {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
    };

    explicit ParticleEmitter(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

    void setSettings(const ParticleSettings& s);
    const ParticleSettings& settings() const { return settings_; }
    /// The share of its bursts and of its rate the emitter makes, 0 to 1 (a lower graphics
    /// quality); a burst keeps at least one particle while the share is above 0.
    void setDensity(float density);
    float density() const { return density_; }

    /// Starts (or restarts) emission; the burst comes on the next update.
    void play();
    /// Stops emitting; particles alive finish their lives unless `clear`.
    void stop(bool clear = false);
    /// Emits `count` particles at once from the emitter's current place.
    void emit(int count);

    /// Advances `dt` seconds with the emitter at `position`, oriented by `rotation`.
    void update(float dt, const glm::vec3& position, const glm::quat& rotation);

    bool playing() const { return playing_; }
    /// Playing or still has particles alive.
    bool busy() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t capacity() const { return particles_.capacity(); }

    /// Appends the visible particles with their colour and size of this moment.
    void collect(std::vector<ParticleVertex>& out) const;

private:
    float random01();
    void spawn(int count);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::uint32_t rng_;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float elapsed_ = 0.0f;
    float carry_ = 0.0f;
    int pendingBurst_ = 0;
    bool playing_ = false;
    float density_ = 1.0f;
};

}  // namespace engine
