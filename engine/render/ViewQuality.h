#pragma once
#include "engine/core/Subsystem.h"

namespace engine {

/// How the world's 3D view is drawn, as the player chose it: brightness, the share of the
/// screen's pixels the view is drawn at, and the share of each effect's particles emitted.
/// Plain values that need no GL; the renderer reads them every frame.
class ViewQuality : public Subsystem {
public:
    static constexpr float kMinRenderScale = 0.25f;

    /// The world's view quality, added on first use.
    static ViewQuality& of(World& world);

    /// Multiplies the exponent of the display curve: above 1 lifts the dark parts of the view,
    /// below 1 deepens them. Kept between 0.5 and 2.
    float brightness() const { return brightness_; }
    void setBrightness(float b);
    /// The 3D view's resolution as a share of the framebuffer's on each axis, scaled up to fill
    /// it; kept between kMinRenderScale and 1.
    float renderScale() const { return renderScale_; }
    void setRenderScale(float s);
    /// The share of particles every effect emits, 0 to 1.
    float particleDensity() const { return particleDensity_; }
    void setParticleDensity(float d);

private:
    float brightness_ = 1.0f;
    float renderScale_ = 1.0f;
    float particleDensity_ = 1.0f;
};

}  // namespace engine
