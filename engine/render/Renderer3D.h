#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class GpuProgram;
class GpuBuffer;
class InstanceTexture;

struct ViewCamera {
    glm::mat4 view{1.0f};  ///< world to camera
    glm::vec3 position{0.0f};
    float fovY = 60.0f;  ///< vertical field of view, degrees
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
};

enum class LightType { Directional, Point, Spot };

/// Which pass draws an item: the world, or the view's own close pass drawn over the world on a
/// cleared depth buffer, for what the player holds (it never sinks into a wall in front).
enum class RenderPass { World, View };

struct LightInfo {
    LightType type = LightType::Point;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  ///< where the light shines to (directional, spot)
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;       ///< metres; nothing is lit beyond
    float innerAngle = 18.0f;  ///< spot: full angle of the fully lit cone, degrees
    float outerAngle = 32.0f;  ///< spot: full angle of the cone; dark outside it
};

/// Light and air of a scene: ambient light and exponential fog (the clear colour is the fog's).
struct Environment {
    glm::vec3 ambient{0.03f, 0.035f, 0.05f};
    glm::vec3 fogColor{0.008f, 0.010f, 0.016f};
    float fogDensity = 0.07f;  ///< per metre: visibility = exp(-density * distance)
    /// Multiplies the display curve's exponent: above 1 lifts the dark parts (ViewQuality).
    float brightness = 1.0f;
};

/// One camera-facing particle in world space.
struct ParticleVertex {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

struct RenderStats {
    int drawCalls = 0;
    int objects = 0;  ///< mesh instances drawn after culling
    int culled = 0;
    int triangles = 0;  ///< of meshes and particles
    int lights = 0;
    int particles = 0;
};

/// The forward renderer of the 3D view. Each frame: begin(), queue lights, meshes and
/// particles, end() draws. Meshes sharing a mesh and material are drawn instanced in one call;
/// what lies outside the view, or so deep in the fog that under 2 % of its colour would show,
/// is not drawn.
class Renderer3D {
public:
    static constexpr int kMaxPointLights = 8;
    static constexpr int kMaxSpotLights = 2;
    /// The far plane of the view pass, metres: what is held is within reach.
    static constexpr float kViewPassFar = 10.0f;

    Renderer3D();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    /// Compiles the shaders; fails with the compiler's log.
    Status init();

    void begin(glm::ivec2 viewport, const ViewCamera& camera, const Environment& env);
    /// Where the view's lower-left corner lies in the framebuffer, in pixels (0, 0 unless the
    /// view is a band of the screen); kept for later frames.
    void setViewportOrigin(glm::ivec2 origin) { origin_ = origin; }
    void addLight(const LightInfo& light);
    void draw(const Mesh& mesh, const Material& material, const glm::mat4& model,
              const glm::vec4& tint = glm::vec4(1.0f), RenderPass pass = RenderPass::World);
    void drawParticles(const ParticleVertex* particles, std::size_t count, BlendMode blend,
                       RenderPass pass = RenderPass::World);
    void end();

    const RenderStats& stats() const { return stats_; }
    glm::mat4 projection() const { return projection_; }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        glm::mat4 model;
        glm::vec4 tint;
        float depth;
    };
    /// Instances of one mesh and material drawn in one call; theirs are `count` instances from
    /// `first` on in the instance texture.
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        std::size_t first;
        std::size_t count;
    };
    /// Particles of one pass, by blend.
    struct ParticleSets {
        std::vector<ParticleVertex> alpha;
        std::vector<ParticleVertex> additive;
    };
    void setupLights();
    void setMaterial(const Material& m);
    /// Sorts a pass's items into batches and appends their instances to the instance texels.
    void batchItems(std::vector<Item>& items, std::vector<Batch>& batches);
    void drawBatches(const std::vector<Batch>& batches, const glm::mat4& viewProj);
    void drawBatch(const Batch& batch);
    void drawParticleSet(std::vector<ParticleVertex>& set, BlendMode blend, const glm::mat4& projection);

    std::unique_ptr<GpuProgram> lit_;
    std::unique_ptr<GpuProgram> particle_;
    std::unique_ptr<InstanceTexture> instances_;
    std::unique_ptr<GpuBuffer> particleBuffer_;
    std::unique_ptr<Mesh> particleQuad_;
    ViewCamera camera_;
    Environment env_;
    glm::ivec2 viewport_{0};
    glm::ivec2 origin_{0};
    glm::mat4 projection_{1.0f};
    glm::mat4 viewProj_{1.0f};
    glm::mat4 viewPassProjection_{1.0f};  ///< the same field of view, a nearer near plane
    glm::vec4 frustum_[6];
    float fogReach_ = 0.0f;
    std::vector<LightInfo> lights_;
    std::vector<Item> items_;
    std::vector<Item> viewItems_;
    std::vector<Batch> batches_;
    std::vector<Batch> viewBatches_;
    std::vector<glm::vec4> instanceTexels_;
    std::size_t instanceCount_ = 0;
    ParticleSets particles_;
    ParticleSets viewParticles_;
    RenderStats stats_;
    bool active_ = false;
};

}  // namespace engine
