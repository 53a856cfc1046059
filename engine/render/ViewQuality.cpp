/*
 * Holds a world's view settings, adding the subsystem on first request and forcing each value into
 * its range as it is set.
 */
#include "engine/render/ViewQuality.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.h"

namespace engine {

namespace {
// NaN would pass through std::clamp unchanged, so it takes the fallback, as infinity does:
// infinite brightness gives 1, not 2.
float clampFinite(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

ViewQuality& ViewQuality::of(World& world) {
    if (auto* q = world.subsystem<ViewQuality>()) return *q;
    return *world.addSubsystem(std::make_unique<ViewQuality>());
}

void ViewQuality::setBrightness(float b) {
    brightness_ = clampFinite(b, 0.5f, 2.0f, 1.0f);
}

void ViewQuality::setRenderScale(float s) {
    renderScale_ = clampFinite(s, kMinRenderScale, 1.0f, 1.0f);
}

void ViewQuality::setParticleDensity(float d) {
    particleDensity_ = clampFinite(d, 0.0f, 1.0f, 1.0f);
}

}  // namespace engine
