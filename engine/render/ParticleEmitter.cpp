#include "engine/render/ParticleEmitter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<ParticleSettings> particlePreset(const std::string& name) {
    ParticleSettings s;
    if (name == "hit") {
        s.burst = 14;
        s.lifetimeMin = 0.15f, s.lifetimeMax = 0.35f;
        s.speedMin = 2.0f, s.speedMax = 5.0f;
        s.spread = 70.0f;
        s.gravity = {0, -6.0f, 0};
        s.sizeStart = 0.08f, s.sizeEnd = 0.02f;
        s.colorStart = {1.0f, 0.85f, 0.55f, 1.0f}, s.colorEnd = {1.0f, 0.4f, 0.1f, 0.0f};
        s.duration = 0.4f;
        s.maxParticles = 32;
    } else if (name == "claim") {
        s.burst = 40;
        s.lifetimeMin = 0.5f, s.lifetimeMax = 0.9f;
        s.speedMin = 1.0f, s.speedMax = 2.5f;
        s.direction = {0, 1, 0}, s.spread = 180.0f;
        s.drag = 1.5f;
        s.gravity = {0, 1.5f, 0};
        s.sizeStart = 0.14f, s.sizeEnd = 0.0f;
        s.colorStart = {0.45f, 1.0f, 0.40f, 1.0f}, s.colorEnd = {0.8f, 1.0f, 0.7f, 0.0f};
        s.duration = 1.0f;
        s.maxParticles = 64;
    } else if (name == "explosion") {
        s.burst = 70;
        s.lifetimeMin = 0.4f, s.lifetimeMax = 1.2f;
        s.speedMin = 3.0f, s.speedMax = 9.0f;
        s.radius = 0.3f;
        s.drag = 2.5f;
        s.gravity = {0, 1.0f, 0};
        s.sizeStart = 0.7f, s.sizeEnd = 1.8f;
        // Many overlap when added up: each alone is faint, together a fireball with a hot core.
        s.colorStart = {1.0f, 0.45f, 0.12f, 0.35f}, s.colorEnd = {0.35f, 0.08f, 0.02f, 0.0f};
        s.duration = 1.4f;
        s.maxParticles = 128;
    } else if (name == "muzzle_flash") {
        // A short tongue of fire at the muzzle, small beside the gun: it lights up and is gone.
        s.burst = 5;
        s.lifetimeMin = 0.03f, s.lifetimeMax = 0.05f;
        s.speedMin = 0.6f, s.speedMax = 2.4f;
        s.direction = {0, 0, -1}, s.spread = 14.0f;
        s.sizeStart = 0.03f, s.sizeEnd = 0.008f;
        s.colorStart = {1.0f, 0.58f, 0.2f, 0.4f}, s.colorEnd = {0.9f, 0.3f, 0.05f, 0.0f};
        s.duration = 0.05f;
        s.maxParticles = 12;
    } else if (name == "gun_smoke") {
        // A grey puff that drifts forwards and up from the muzzle after a shot.
        s.burst = 6;
        s.lifetimeMin = 0.5f, s.lifetimeMax = 0.9f;
        s.speedMin = 0.05f, s.speedMax = 0.3f;
        s.direction = {0, 0, -1}, s.spread = 40.0f;
        s.gravity = {0, 0.25f, 0};
        s.drag = 1.5f;
        s.sizeStart = 0.025f, s.sizeEnd = 0.1f;
        s.colorStart = {0.5f, 0.5f, 0.52f, 0.22f}, s.colorEnd = {0.4f, 0.4f, 0.42f, 0.0f};
        s.blend = BlendMode::Alpha;
        s.duration = 0.1f;
        s.maxParticles = 36;
    } else if (name == "shell") {
        // A spent case thrown out of the ejection port, to the right and up, falling away.
        s.burst = 1;
        s.lifetimeMin = 0.45f, s.lifetimeMax = 0.5f;
        s.speedMin = 1.2f, s.speedMax = 1.8f;
        s.direction = {1.0f, 0.6f, 0.15f}, s.spread = 12.0f;
        s.gravity = {0, -9.8f, 0};
        s.sizeStart = 0.012f, s.sizeEnd = 0.011f;
        s.colorStart = {0.85f, 0.6f, 0.25f, 1.0f}, s.colorEnd = {0.6f, 0.42f, 0.18f, 1.0f};
        s.blend = BlendMode::Alpha;
        s.duration = 0.05f;
        s.maxParticles = 8;
    } else if (name == "blood") {
        s.burst = 24;
        s.lifetimeMin = 0.4f, s.lifetimeMax = 0.8f;
        s.speedMin = 1.5f, s.speedMax = 4.0f;
        s.spread = 60.0f;
        s.gravity = {0, -9.8f, 0};
        s.sizeStart = 0.12f, s.sizeEnd = 0.06f;
        s.colorStart = {0.6f, 0.02f, 0.03f, 1.0f}, s.colorEnd = {0.3f, 0.0f, 0.01f, 0.0f};
        s.blend = BlendMode::Alpha;
        s.duration = 0.8f;
        s.maxParticles = 48;
    } else if (name == "steam") {
        s.loop = true;
        s.rate = 12.0f;
        s.lifetimeMin = 1.5f, s.lifetimeMax = 2.5f;
        s.speedMin = 0.6f, s.speedMax = 1.2f;
        s.spread = 15.0f;
        s.sizeStart = 0.3f, s.sizeEnd = 1.4f;
        s.colorStart = {0.6f, 0.6f, 0.62f, 0.35f}, s.colorEnd = {0.5f, 0.5f, 0.52f, 0.0f};
        s.blend = BlendMode::Alpha;
        s.duration = 5.0f;
        s.maxParticles = 64;
    } else if (name == "snow") {
        s.loop = true;
        s.rate = 60.0f;
        s.lifetimeMin = 4.0f, s.lifetimeMax = 6.0f;
        s.speedMin = 0.2f, s.speedMax = 0.6f;
        s.direction = {0, -1, 0}, s.spread = 30.0f;
        s.radius = 12.0f;
        s.gravity = {0, -0.3f, 0};
        s.sizeStart = 0.05f, s.sizeEnd = 0.05f;
        s.colorStart = {0.9f, 0.95f, 1.0f, 0.9f}, s.colorEnd = {0.9f, 0.95f, 1.0f, 0.0f};
        s.blend = BlendMode::Alpha;
        s.duration = 10.0f;
        s.maxParticles = 512;
    } else if (name == "sparks") {
        s.loop = true;
        s.rate = 25.0f;
        s.lifetimeMin = 0.3f, s.lifetimeMax = 0.7f;
        s.speedMin = 1.5f, s.speedMax = 3.5f;
        s.spread = 45.0f;
        s.gravity = {0, -9.8f, 0};
        s.sizeStart = 0.05f, s.sizeEnd = 0.01f;
        s.colorStart = {1.0f, 0.75f, 0.3f, 1.0f}, s.colorEnd = {1.0f, 0.3f, 0.05f, 0.0f};
        s.duration = 2.0f;
        s.maxParticles = 64;
    } else {
        return std::nullopt;
    }
    return s;
}

std::vector<std::string> particlePresetNames() {
    return {"hit",   "claim", "explosion", "muzzle_flash", "gun_smoke",
            "shell", "blood", "steam",     "snow",         "sparks"};
}

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings, std::uint32_t seed)
    : rng_(seed ? seed : 1) {
    setSettings(settings);
}

void ParticleEmitter::setSettings(const ParticleSettings& s) {
    settings_ = s;
    settings_.maxParticles = std::clamp(settings_.maxParticles, 1, 100000);
    particles_.clear();
    particles_.shrink_to_fit();
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
}

float ParticleEmitter::random01() {
    // xorshift32: cheap, seeded, the same sequence on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::play() {
    playing_ = true;
    elapsed_ = 0.0f;
    carry_ = 0.0f;
    pendingBurst_ = settings_.burst;
}

void ParticleEmitter::stop(bool clear) {
    playing_ = false;
    pendingBurst_ = 0;
    if (clear) particles_.clear();
}

void ParticleEmitter::setDensity(float density) {
    density_ = std::isfinite(density) ? std::clamp(density, 0.0f, 1.0f) : 1.0f;
}

void ParticleEmitter::emit(int count) {
    spawn(count);
}

void ParticleEmitter::spawn(int count) {
    const glm::vec3 axis =
        glm::length(settings_.direction) > 0.0f ? glm::normalize(settings_.direction) : glm::vec3(0, 1, 0);
    // A frame around the cone's axis to turn the random cone direction into the emitter's space.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t1 = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 t2 = glm::cross(axis, t1);
    const float cosMax = std::cos(glm::radians(std::clamp(settings_.spread, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        if (particles_.size() >= static_cast<std::size_t>(settings_.maxParticles)) return;
        const float cosT = 1.0f - random01() * (1.0f - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 local = axis * cosT + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinT;
        const glm::vec3 dir = rotation_ * local;
        const float speed = glm::mix(settings_.speedMin, settings_.speedMax, random01());
        glm::vec3 offset(0.0f);
        if (settings_.radius > 0.0f) {
            const glm::vec3 r(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
            offset = r * settings_.radius;
        }
        const float life =
            std::max(0.01f, glm::mix(settings_.lifetimeMin, settings_.lifetimeMax, random01()));
        particles_.push_back({position_ + offset, dir * speed, 0.0f, life});
    }
}

void ParticleEmitter::update(float dt, const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = rotation;
    if (dt < 0.0f) dt = 0.0f;
    // Age first so that particles born in this update start fresh.
    const float damping = std::max(0.0f, 1.0f - settings_.drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = particles_.back();  // the pool stays packed: swap the last one in
            particles_.pop_back();
            continue;
        }
        p.velocity = p.velocity * damping + settings_.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    if (pendingBurst_ > 0) {
        if (density_ > 0.0f)
            spawn(std::max(1, static_cast<int>(std::lround(float(pendingBurst_) * density_))));
        pendingBurst_ = 0;
    }
    float active = dt;
    if (!settings_.loop) active = std::max(0.0f, std::min(dt, settings_.duration - elapsed_));
    carry_ += settings_.rate * density_ * active;
    const int n = static_cast<int>(carry_);
    carry_ -= float(n);
    spawn(n);
    elapsed_ += dt;
    if (elapsed_ >= settings_.duration) {
        if (settings_.loop) {
            elapsed_ = std::fmod(elapsed_, std::max(settings_.duration, 1e-3f));
            if (settings_.burst > 0) pendingBurst_ = settings_.burst;
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::collect(std::vector<ParticleVertex>& out) const {
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float size = glm::mix(settings_.sizeStart, settings_.sizeEnd, t);
        const glm::vec4 color = glm::mix(settings_.colorStart, settings_.colorEnd, t);
        if (size <= 0.0f || color.a <= 0.0f) continue;
        out.push_back({p.position, size, color});
    }
}

}  // namespace engine
