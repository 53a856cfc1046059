#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ParticleEffects.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/StaticBatches.h"

namespace engine {

/// Draws the world each frame: the 3D view from the main camera with the scene's lights, fog and
/// particles, then opens the 2D pass in which later subsystems (the UI) draw. Needs a current GL
/// context. Scene settings read: "ambientColor" [r,g,b], "fogColor" [r,g,b], "fogDensity" (per metre).
class RenderSubsystem : public Subsystem {
public:
    /// `framebufferSize` gives the drawable size in pixels each frame.
    RenderSubsystem(std::shared_ptr<RenderAssets> assets, std::function<glm::ivec2()> framebufferSize);
    ~RenderSubsystem() override;

    /// Builds the shaders and loads the UI font; fails with the reason (a shader's log, a
    /// missing font file).
    Status init();

    void afterUpdate(double dt, double unscaledDt) override;
    void render() override;
    void onSceneLoaded(const nlohmann::json& settings) override;
    void onSceneUnloading() override;

    /// Ends the 2D pass; called once every subsystem has rendered, before the frame is shown.
    void finishFrame();

    Renderer3D& renderer() { return *renderer_; }
    /// The 2D pass of this frame; valid to draw into from render() hooks after this subsystem's.
    Draw2D& draw2D() { return *draw2D_; }
    RenderAssets& assets() { return *assets_; }
    ParticleEffects& effects() { return effects_; }
    Environment& environment() { return env_; }
    const RenderStats& stats() const { return renderer_->stats(); }
    const StaticBatches& staticBatches() const { return statics_; }
    glm::ivec2 framebufferSize() const { return size_(); }

private:
    std::shared_ptr<RenderAssets> assets_;
    std::function<glm::ivec2()> size_;
    std::unique_ptr<Renderer3D> renderer_;
    std::unique_ptr<Draw2D> draw2D_;
    ParticleEffects effects_;
    Environment env_;
    SceneTarget target_;
    /// Props merged by material once the scene has stood still for a while: candidates are noted
    /// at one frame after the load and batched at a later one if unchanged.
    StaticBatches statics_;
    static constexpr int kNoteStaticsFrame = 10;
    static constexpr int kBatchStaticsFrame = 30;
    int framesSinceLoad_ = 0;
    /// Alpha and additive particles of the world, then of the view pass.
    std::vector<ParticleVertex> particleScratch_[4];
    bool open2D_ = false;
};

}  // namespace engine
