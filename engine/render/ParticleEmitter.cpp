/*
 * Simulates particles on the CPU in a packed array. play() only arms the emitter; update() does
 * the work: it stores the pose, ages and moves the living particles, then spawns the pending burst
 * and the share of the rate due for this step. emit() spawns straight away from the last stored
 * pose, whether or not the emitter is playing. Drawing reads the result through collect(), which
 * changes nothing.
 */
#include "engine/render/ParticleEmitter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// A xorshift state of 0 would stay 0 for good, so seed 0 becomes 1.
ParticleEmitter::ParticleEmitter(const ParticleSettings& settings, std::uint32_t seed)
    : rng_(seed ? seed : 1) {
    setSettings(settings);
}

void ParticleEmitter::setSettings(const ParticleSettings& s) {
    settings_ = s;
    // At least one, so the pool can hold something; spawn() compares against this clamped value,
    // which keeps push_back within the reserved memory.
    settings_.maxParticles = std::clamp(settings_.maxParticles, 1, 100000);
    particles_.clear();
    // Asks for the old memory back first, since reserve() alone never lowers a capacity left by a
    // larger pool.
    particles_.shrink_to_fit();
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
}

float ParticleEmitter::random01() {
    // xorshift32: cheap, seeded, the same sequence on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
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
    // NaN would pass through clamp unchanged, so anything not finite falls back to full density.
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
    // The helper is swapped for X when the axis is nearly vertical; a cross product of parallel
    // vectors is zero and could not be normalized.
    const glm::vec3 t1 = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 t2 = glm::cross(axis, t1);
    const float cosMax = std::cos(glm::radians(std::clamp(settings_.spread, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        if (particles_.size() >= static_cast<std::size_t>(settings_.maxParticles)) return;
        // Uniform in the cosine, not the angle, which spreads directions evenly over the cone's
        // solid angle. A spread of 60 gives cosMax 0.5 and cosines between 0.5 and 1; 180 gives -1
        // and covers the whole sphere.
        const float cosT = 1.0f - random01() * (1.0f - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 local = axis * cosT + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinT;
        const glm::vec3 dir = rotation_ * local;
        const float speed = glm::mix(settings_.speedMin, settings_.speedMax, random01());
        glm::vec3 offset(0.0f);
        if (settings_.radius > 0.0f) {
            // One draw per statement: the order of a call's arguments is the compiler's choice,
            // and the same seed must give the same particles with every compiler.
            const float z = random01() * 2 - 1;
            const float y = random01() * 2 - 1;
            const float x = random01() * 2 - 1;
            offset = glm::vec3(x, y, z) * settings_.radius;
        }
        // The floor keeps life above zero, as collect() divides by it.
        const float life =
            std::max(0.01f, glm::mix(settings_.lifetimeMin, settings_.lifetimeMax, random01()));
        particles_.push_back({position_ + offset, dir * speed, 0.0f, life});
    }
}

void ParticleEmitter::update(float dt, const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = rotation;
    // Time never runs backwards: a negative step only moves the emitter.
    if (dt < 0.0f) dt = 0.0f;
    // Age first so that particles born in this update start fresh.
    const float damping = std::max(0.0f, 1.0f - settings_.drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The index is not advanced, so the particle swapped in is aged on the next pass.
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
        // A burst of 10 at density 0.25 rounds 2.5 up to 3; at density 0 the burst is dropped, not
        // kept for later.
        if (density_ > 0.0f)
            spawn(std::max(1, static_cast<int>(std::lround(float(pendingBurst_) * density_))));
        pendingBurst_ = 0;
    }
    float active = dt;
    // The last step of a single play counts only up to the end: with duration 1 and 0.95 elapsed,
    // a step of 0.1 emits for 0.05 seconds.
    if (!settings_.loop) active = std::max(0.0f, std::min(dt, settings_.duration - elapsed_));
    // The fraction is carried over so that the rate holds at any frame length: rate 10 with steps
    // of 0.25 gives 2.5, so 2 particles now and 0.5 kept, then 3 on the next step.
    carry_ += settings_.rate * density_ * active;
    const int n = static_cast<int>(carry_);
    carry_ -= float(n);
    spawn(n);
    elapsed_ += dt;
    if (elapsed_ >= settings_.duration) {
        if (settings_.loop) {
            // Keeps the overshoot, so 1.05 of 1 second restarts at 0.05. The lower bound avoids
            // fmod by zero, which would give NaN. The new burst waits for the next update, and a
            // step spanning several loops queues just one.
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
        // A particle shrunk or faded to nothing is left out of the vertices but stays in the pool
        // until its life ends.
        if (size <= 0.0f || color.a <= 0.0f) continue;
        out.push_back({p.position, size, color});
    }
}

}  // namespace engine
