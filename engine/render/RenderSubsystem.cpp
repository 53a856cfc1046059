/*
 * Drives the drawing of a frame: it turns the world's main camera, lights, meshes and particle
 * systems into calls on a Renderer3D and leaves a 2D pass open for whatever draws next.
 * afterUpdate() advances particles and effects, render() collects and draws them, and
 * finishFrame() closes the 2D pass. init() has to succeed before render(), because the 2D drawer
 * is created there. Loading a scene resets the environment and the static batches, whose frame
 * count decides when still props are merged.
 */
#include "engine/render/RenderSubsystem.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ViewQuality.h"

namespace engine {
namespace {

/// The shape of the screen the game is laid out for (the interface's reference resolution).
constexpr glm::vec2 kLandscape{1920.0f, 1080.0f};

// Returns false only when the key is present but is not an array of exactly three numbers. A
// missing key counts as success, and in both cases out keeps the default it came with.
bool readColor(const nlohmann::json& settings, const char* key, glm::vec3& out) {
    if (!settings.is_object() || !settings.contains(key)) return true;
    const auto& v = settings.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

}  // namespace

// effects_ is built from *assets_, so assets_ has to stay declared before it in the class: members
// are initialised in declaration order.
RenderSubsystem::RenderSubsystem(std::shared_ptr<RenderAssets> assets,
                                 std::function<glm::ivec2()> framebufferSize)
    : assets_(std::move(assets)),
      size_(std::move(framebufferSize)),
      renderer_(std::make_unique<Renderer3D>()),
      effects_(*assets_) {}

RenderSubsystem::~RenderSubsystem() = default;

Status RenderSubsystem::init() {
    if (Status shaders = renderer_->init(); !shaders) return shaders;
    Result<std::shared_ptr<Font>> font = assets_->font(RenderAssets::kDefaultFont);
    if (!font) return Status::failure(font.error());
    draw2D_ = std::make_unique<Draw2D>(font.value());
    return {};
}

void RenderSubsystem::onSceneLoaded(const nlohmann::json& settings) {
    statics_.clear();
    framesSinceLoad_ = 0;
    // Starting from a fresh Environment keeps a setting that this scene omits from carrying over
    // from the previous scene.
    env_ = Environment();
    if (!readColor(settings, "ambientColor", env_.ambient))
        log::warn("[Render] scene setting 'ambientColor' must be [r, g, b]; using the default");
    if (!readColor(settings, "fogColor", env_.fogColor))
        log::warn("[Render] scene setting 'fogColor' must be [r, g, b]; using the default");
    if (settings.is_object() && settings.contains("fogDensity")) {
        const auto& d = settings.at("fogDensity");
        // Zero is accepted and means no fog; a negative density would make the fog factor
        // exp(-density * distance) grow above 1.
        if (d.is_number() && d.get<float>() >= 0.0f) {
            env_.fogDensity = d.get<float>();
        } else {
            log::warn(
                "[Render] scene setting 'fogDensity' must be a number of at least 0; using the default");
        }
    }
}

// The batches were noted from this scene's objects, so they go with it; onSceneLoaded() clears
// them again and restarts the count.
void RenderSubsystem::onSceneUnloading() {
    effects_.clear();
    statics_.clear();
}

// Steps with the scaled dt and ignores the unscaled one. Without a ViewQuality subsystem the
// density is 1.
void RenderSubsystem::afterUpdate(double dt, double) {
    const auto step = static_cast<float>(dt);
    const ViewQuality* quality = world->subsystem<ViewQuality>();
    const float density = quality ? quality->particleDensity() : 1.0f;
    for (ParticleSystem* p : world->findObjectsOfType<ParticleSystem>()) {
        if (!p->isActiveAndEnabled()) continue;
        p->emitter().setDensity(density);
        p->simulate(step);
    }
    effects_.setDensity(density);
    effects_.update(step);
}

void RenderSubsystem::render() {
    const glm::ivec2 size = size_();
    if (Camera* camera = Camera::main(*world)) {
        const Transform& t = camera->transform();
        ViewCamera view;
        view.position = t.position();
        // lookAt() wants a point to look at, not a direction, so the forward vector is added to
        // the position.
        view.view = glm::lookAt(view.position, view.position + t.forward(), t.up());
        view.fovY = camera->fieldOfView;
        view.nearPlane = camera->nearClip;
        view.farPlane = camera->farClip;
        // A landscape game: a portrait screen shows the view in a band across its middle.
        const glm::vec4 band = landscapeViewport(glm::vec2(size), kLandscape);
        const glm::ivec2 origin(glm::round(glm::vec2(band.x, band.y)));
        const glm::ivec2 viewSize(glm::round(glm::vec2(band.z, band.w)));
        // A local copy: the brightness set below lasts for this frame and never reaches the
        // scene's env_.
        Environment env = currentEnvironment(*world, env_);
        const ViewQuality* quality = world->subsystem<ViewQuality>();
        if (quality) env.brightness = quality->brightness();
        const float scale = quality ? quality->renderScale() : 1.0f;
        // A 1920 by 1080 view at scale 0.5 becomes 960 by 540. The lower limit of 1 keeps a tiny
        // view from rounding to an empty buffer.
        const glm::ivec2 scaled =
            glm::max(glm::ivec2(glm::round(glm::vec2(viewSize) * scale)), glm::ivec2(1));
        // Drawn smaller into a buffer of its own and scaled up, or straight onto the screen.
        const bool offscreen = scale < 1.0f && target_.bind(scaled);
        // The offscreen buffer holds just the view, so it starts at 0 and the band's offset is
        // applied in present(). If bind() fails, the view is drawn at full size straight onto the
        // screen.
        renderer_->setViewportOrigin(offscreen ? glm::ivec2(0) : origin);
        renderer_->begin(offscreen ? scaled : viewSize, view, env);
        const double now = world->time().time;
        for (Light* l : world->findObjectsOfType<Light>()) {
            if (l->isActiveAndEnabled()) renderer_->addLight(l->info(now));
        }
        // Props that stood still while the scene settled are merged by material.
        ++framesSinceLoad_;
        // The count grows only in frames that have a camera, so time spent without a 3D view does
        // not bring the merge closer.
        if (framesSinceLoad_ == kNoteStaticsFrame) statics_.noteCandidates(*world, *assets_);
        if (framesSinceLoad_ == kBatchStaticsFrame) statics_.build(*assets_);
        statics_.draw(*renderer_, *assets_);
        for (MeshRenderer* m : world->findObjectsOfType<MeshRenderer>()) {
            // Meshes covered by the batches were already drawn by statics_.draw() and would
            // otherwise appear twice.
            if (!m->isActiveAndEnabled() || statics_.covers(m)) continue;
            const Mesh* mesh = m->resolvedMesh(*assets_);
            const Material* material = m->resolvedMaterial(*assets_);
            if (mesh && material)
                renderer_->draw(*mesh, *material, m->transform().localToWorld(), m->color,
                                m->viewPass ? RenderPass::View : RenderPass::World);
        }
        for (auto& scratch : particleScratch_) scratch.clear();
        for (ParticleSystem* p : world->findObjectsOfType<ParticleSystem>()) {
            if (!p->isActiveAndEnabled()) continue;
            const bool additive = p->emitter().settings().blend == BlendMode::Additive;
            // The index is 2 for the view pass plus 1 for additive, so additive view particles
            // land in set 3. The loop below decodes it the same way: odd sets are additive, sets
            // below 2 belong to the world.
            p->emitter().collect(particleScratch_[(p->viewPass ? 2 : 0) + (additive ? 1 : 0)]);
        }
        for (int i = 0; i < 4; ++i) {
            const auto& set = particleScratch_[i];
            renderer_->drawParticles(set.data(), set.size(), i % 2 ? BlendMode::Additive : BlendMode::Alpha,
                                     i < 2 ? RenderPass::World : RenderPass::View);
        }
        effects_.draw(*renderer_);
        // Everything above was only queued; the GL drawing happens here, so nothing can be added
        // to the 3D view after this call.
        renderer_->end();
        if (offscreen) {
            // The renderer was given origin 0 and so painted no bars. The screen itself is cleared
            // to black first, because present() fills only the band.
            if (origin != glm::ivec2(0)) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, size.x, size.y);
                glDisable(GL_SCISSOR_TEST);
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            target_.present(glm::ivec4(origin, viewSize));
        }
    } else {
        // Menus and splash screens have no 3D view: a black backdrop for the UI.
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // glClear() skips the depth buffer while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The 2D pass spans the whole framebuffer, not just the band of the 3D view.
    draw2D_->begin(size.x, size.y);
    open2D_ = true;
}

// The flag makes a second call, or a call without a render() before it, do nothing.
void RenderSubsystem::finishFrame() {
    if (!open2D_) return;
    draw2D_->end();
    open2D_ = false;
}

}  // namespace engine
