/*
 * Collects one frame's lights, meshes and particles, then draws them in one go with OpenGL ES 3.
 * begin() stores the camera and environment, derives projections and cull planes and empties the
 * lists; addLight(), draw() and drawParticles() only append; end() sorts, batches, uploads and
 * issues the GL calls. World items go first, then the view pass over a cleared depth buffer with
 * its own projection. Queued items point to their meshes and materials, so those must stay alive
 * until end() returns. init() has to succeed before the first end(), since it builds both shader
 * programs.
 */
#include "engine/render/Renderer3D.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/InstanceTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The lit shader reads instance data from this texture unit; materials use unit 0.
constexpr int kInstanceUnit = 1;

// The instance texture's layout (InstanceTexture) comes from litVertexSource.
const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
uniform highp sampler2D uInstances;
uniform int uInstanceBase;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
    // An instance: the top three rows of its model matrix, then its tint.
    int texel = (uInstanceBase + gl_InstanceID) * TEXELS_PER_INSTANCE;
    ivec2 at = ivec2(texel % INSTANCE_ROW, texel / INSTANCE_ROW);
    vec4 row0 = texelFetch(uInstances, at, 0);
    vec4 row1 = texelFetch(uInstances, at + ivec2(1, 0), 0);
    vec4 row2 = texelFetch(uInstances, at + ivec2(2, 0), 0);
    mat4 model = transpose(mat4(row0, row1, row2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv * uUvScale;
    vTint = texelFetch(uInstances, at + ivec2(3, 0), 0);
    gl_Position = uViewProj * world;
}
)";

// The light counts come from Renderer3D's constants (litFragmentSource puts them in).
const char* kLitFragmentBody = R"(precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform int uHasTexture;
uniform int uUnlit;
uniform int uBlend;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uBrightness;
uniform vec3 uDirDirection;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec4 uPointPosition[MAX_POINT_LIGHTS];
uniform vec3 uPointColor[MAX_POINT_LIGHTS];
uniform int uSpotCount;
uniform vec4 uSpotPosition[MAX_SPOT_LIGHTS];
uniform vec4 uSpotDirection[MAX_SPOT_LIGHTS];
uniform vec3 uSpotColor[MAX_SPOT_LIGHTS];
uniform float uSpotInner[MAX_SPOT_LIGHTS];
out vec4 fragColor;

// A gentle falloff that reaches exactly zero at the light's range.
float falloff(float d, float range) {
    float x = d / range;
    float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    return window * window / (1.0 + 0.06 * d * d);
}

vec3 shade(vec3 n, vec3 toLight, vec3 toEye, vec3 radiance) {
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + toEye);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
    return radiance * (diffuse + highlight);
}

void main() {
    vec4 base = uColor * vTint;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    vec3 toEyeRaw = uCamera - vWorld;
    float dist = length(toEyeRaw);
    vec3 color;
    if (uUnlit == 1) {
        color = base.rgb;
    } else {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 toEye = toEyeRaw / max(dist, 1e-4);
        vec3 light = uAmbient;
        light += shade(n, -uDirDirection, toEye, uDirColor);
        for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
            if (i >= uPointCount) break;
            vec3 l = uPointPosition[i].xyz - vWorld;
            float d = length(l);
            light += shade(n, l / max(d, 1e-4), toEye, uPointColor[i] * falloff(d, uPointPosition[i].w));
        }
        for (int i = 0; i < MAX_SPOT_LIGHTS; ++i) {
            if (i >= uSpotCount) break;
            vec3 l = uSpotPosition[i].xyz - vWorld;
            float d = length(l);
            vec3 dir = l / max(d, 1e-4);
            float cone = smoothstep(uSpotDirection[i].w, uSpotInner[i], dot(-dir, uSpotDirection[i].xyz));
            light += shade(n, dir, toEye, uSpotColor[i] * cone * falloff(d, uSpotPosition[i].w));
        }
        color = base.rgb * light;
    }
    color += uEmissive * vTint.rgb;
    float fog = exp(-uFogDensity * dist);
    if (uBlend == 2) {
        color *= fog * base.a;  // additive: fades to nothing in the fog
    } else {
        color = mix(uFogColor, color, fog);
    }
    color = pow(max(color, vec3(0.0)), vec3(1.0 / (2.2 * uBrightness)));
    // A touch of noise keeps the dark gradients of night and fog from banding.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    color += (noise - 0.5) / 255.0;
    fragColor = vec4(color, base.a);
}
)";

// The particle's centre is moved into view space and the quad's corner is added there, so the quad
// always faces the camera. Corners lie at 0.5 from the centre, which makes iPositionSize.w the
// full edge length: size 2 reaches 1 unit to each side. Locations 3 and 4 are the per-particle
// attributes that drawParticleSet() sets up.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iPositionSize;
layout(location = 4) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 viewPos = uView * vec4(iPositionSize.xyz, 1.0);
    viewPos.xy += aPosition.xy * iPositionSize.w;
    vDistance = length(viewPos.xyz);
    vCorner = aPosition.xy * 2.0;
    vColor = iColor;
    gl_Position = uProjection * viewPos;
}
)";

// Additive particles multiply alpha and fog into their colour, because their blend function adds
// the source unscaled; in thick fog they fade to nothing. Alpha particles shift towards the fog
// colour instead and leave the weighting by alpha to the blend stage.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uBrightness;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float shape = smoothstep(1.0, 0.25, length(vCorner));
    float a = vColor.a * shape;
    if (a < 0.004) discard;
    float fog = exp(-uFogDensity * vDistance);
    vec3 c;
    if (uAdditive == 1) {
        c = pow(vColor.rgb * a * fog, vec3(1.0 / (2.2 * uBrightness)));
        fragColor = vec4(c, 1.0);
    } else {
        c = pow(mix(uFogColor, vColor.rgb, fog), vec3(1.0 / (2.2 * uBrightness)));
        fragColor = vec4(c, a);
    }
}
)";

// The longest of the three axis columns, which is how far the matrix can stretch a bounding sphere
// when it rotates and scales: scale (1, 3, 2) gives 3. Squared lengths are compared so that one
// square root is enough.
float maxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// See-through modes keep the depth test but stop writing depth, so they do not hide what is drawn
// behind them later. This leaves glDepthMask() off, and a later depth clear has to turn it on
// again.
void setBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque destination stays opaque: source alpha
            // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// GLSL wants the version line first, so the constants are placed between it and the body. Taking
// them from InstanceTexture keeps the shader's texel arithmetic in step with the texture that
// end() fills.
std::string litVertexSource() {
    return "#version 300 es\n#define TEXELS_PER_INSTANCE " +
           std::to_string(InstanceTexture::kTexelsPerInstance) + "\n#define INSTANCE_ROW " +
           std::to_string(InstanceTexture::kWidth) + "\n" + kLitVertexBody;
}

// The array sizes come from the same constants that setupLights() cuts its lists to, so an upload
// cannot exceed the uniform arrays.
std::string litFragmentSource() {
    return "#version 300 es\n#define MAX_POINT_LIGHTS " + std::to_string(Renderer3D::kMaxPointLights) +
           "\n#define MAX_SPOT_LIGHTS " + std::to_string(Renderer3D::kMaxSpotLights) + "\n" +
           kLitFragmentBody;
}

/// The display curve of the shaders, for colours set from the CPU.
glm::vec3 toGamma(glm::vec3 c, float brightness) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(1.0f / (2.2f * brightness)));
}

}  // namespace

Renderer3D::Renderer3D()
    : lit_(std::make_unique<GpuProgram>("lit", litVertexSource(), litFragmentSource())),
      particle_(std::make_unique<GpuProgram>("particle", kParticleVertex, kParticleFragment)),
      instances_(std::make_unique<InstanceTexture>()),
      particleBuffer_(std::make_unique<GpuBuffer>()) {
    // One unit quad serves every particle as two counter-clockwise triangles. Its six indices
    // match the count in drawParticleSet(), and the particle shader reads only the positions.
    MeshData quad;
    quad.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    quad.normals.assign(4, glm::vec3(0, 0, 1));
    quad.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    particleQuad_ = std::make_unique<Mesh>("particle_quad", std::move(quad));
}

Renderer3D::~Renderer3D() = default;

// Stops at the first program that fails to build and hands its status on; the particle program is
// then left unbuilt.
Status Renderer3D::init() {
    if (Status lit = lit_->build(); !lit) return lit;
    return particle_->build();
}

// Makes no GL calls; it only prepares state for the calls up to end(). The viewport origin is not
// reset here, so the caller sets it separately whenever it may have changed.
void Renderer3D::begin(glm::ivec2 viewport, const ViewCamera& camera, const Environment& env) {
    active_ = true;
    viewport_ = viewport;
    camera_ = camera;
    env_ = env;
    stats_ = {};
    lights_.clear();
    items_.clear();
    viewItems_.clear();
    for (ParticleSets* sets : {&particles_, &viewParticles_}) {
        sets->alpha.clear();
        sets->additive.clear();
    }
    // A viewport without height, as a minimised window may have, gets aspect 1 instead of a
    // division by zero.
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    projection_ = glm::perspective(glm::radians(camera.fovY), aspect, camera.nearPlane, camera.farPlane);
    // What is held reaches closer to the eye than the world's near plane, and never far.
    viewPassProjection_ =
        glm::perspective(glm::radians(camera.fovY), aspect, std::min(camera.nearPlane, 0.01f), kViewPassFar);
    viewProj_ = projection_ * camera.view;
    // Past this distance the fog leaves under 2 % of a surface's own colour.
    fogReach_ =
        env.fogDensity > 0.0f ? std::log(50.0f) / env.fogDensity : std::numeric_limits<float>::infinity();
    // Frustum planes (inward normals) from the rows of the view-projection matrix.
    for (int i = 0; i < 3; ++i) {
        // For each axis, the last row plus and minus that axis' row give the two opposite planes.
        // They end up as left, right, bottom, top, near, far in slots 0 to 5.
        for (int s = 0; s < 2; ++s) {
            glm::vec4 p;
            // glm stores columns, so [c][3] walks along the last row and [c][i] along row i.
            for (int c = 0; c < 4; ++c) p[c] = viewProj_[c][3] + (s == 0 ? 1.0f : -1.0f) * viewProj_[c][i];
            // Dividing by the normal's length turns plane distances into world units, which draw()
            // needs to compare them with a radius.
            frustum_[i * 2 + s] = p / glm::length(glm::vec3(p));
        }
    }
}

void Renderer3D::addLight(const LightInfo& light) {
    lights_.push_back(light);
}

// Tests the mesh's bounding sphere, moved and scaled by the model matrix, and queues an item if it
// may be visible. A rejected mesh counts as culled and costs nothing in end().
void Renderer3D::draw(const Mesh& mesh, const Material& material, const glm::mat4& model,
                      const glm::vec4& tint, RenderPass pass) {
    const MeshData::Sphere& bounds = mesh.bounds();
    const glm::vec3 centre(model * glm::vec4(bounds.centre, 1.0f));
    const float radius = bounds.radius * maxScale(model);
    for (const glm::vec4& plane : frustum_) {
        // The left side is the signed distance of the centre from the plane, positive inside. With
        // radius 2, a centre 1.5 outside still reaches in and is kept, while one 2.5 outside is
        // dropped.
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
            ++stats_.culled;
            return;
        }
    }
    // The nearest point of the sphere decides. With fog density 0.04 the reach is ln 50 / 0.04,
    // about 97.8: at radius 5 a mesh 100 away stays (95), and one 105 away goes (100).
    const float depth = glm::length(centre - camera_.position);
    // What is held stays within reach; in the world, what the fog all but hides is left out.
    if (pass == RenderPass::World && depth - radius > fogReach_) {
        ++stats_.culled;
        return;
    }
    // Batches are formed by the chosen level's mesh, so copies of one object at different levels
    // of detail end up in different draw calls.
    const Mesh& form = mesh.levelFor(depth, radius);
    (pass == RenderPass::View ? viewItems_ : items_).push_back({&form, &material, model, tint, depth});
}

// Copies the particles, so the caller may reuse its buffer at once, and repeated calls add up. Any
// blend mode other than Additive goes to the alpha set.
void Renderer3D::drawParticles(const ParticleVertex* particles, std::size_t count, BlendMode blend,
                               RenderPass pass) {
    ParticleSets& sets = pass == RenderPass::View ? viewParticles_ : particles_;
    auto& set = blend == BlendMode::Additive ? sets.additive : sets.alpha;
    set.insert(set.end(), particles, particles + count);
}

// Picks the lights that fit into the shader and uploads them with the fog and camera values. The
// lit program has to be in use, because the glUniform calls act on the current program. The
// strongest directional light wins, and the first one wins a tie.
void Renderer3D::setupLights() {
    const glm::vec3 cam = camera_.position;
    const LightInfo* sun = nullptr;
    std::vector<const LightInfo*> points, spots;
    for (const LightInfo& l : lights_) {
        // A light without positive intensity would take up one of the limited slots for nothing.
        if (l.intensity <= 0.0f) continue;
        if (l.type == LightType::Directional) {
            if (!sun || l.intensity > sun->intensity) sun = &l;
        } else {
            // Lights whose reach does not come near the camera's surroundings matter least.
            if (glm::length(l.position - cam) - l.range > camera_.farPlane) continue;
            (l.type == LightType::Point ? points : spots).push_back(&l);
        }
    }
    // Orders by the distance to the edge of a light's reach, not to its centre: a light 30 away
    // with range 25 (5) comes before one 10 away with range 2 (8). Cutting the sorted lists then
    // drops the lights that matter least here.
    auto nearer = [&](const LightInfo* a, const LightInfo* b) {
        return glm::length(a->position - cam) - a->range < glm::length(b->position - cam) - b->range;
    };
    std::sort(points.begin(), points.end(), nearer);
    std::sort(spots.begin(), spots.end(), nearer);
    if (points.size() > kMaxPointLights) points.resize(kMaxPointLights);
    if (spots.size() > kMaxSpotLights) spots.resize(kMaxSpotLights);

    lit_->set("uAmbient", env_.ambient);
    lit_->set("uFogColor", env_.fogColor);
    lit_->set("uFogDensity", env_.fogDensity);
    lit_->set("uBrightness", env_.brightness);
    lit_->set("uCamera", cam);
    // Without a directional light the colour is zero, so the direction has no effect, but it is
    // still a valid unit vector for the shader.
    lit_->set("uDirDirection", sun ? glm::normalize(sun->direction) : glm::vec3(0, -1, 0));
    lit_->set("uDirColor", sun ? sun->color * sun->intensity : glm::vec3(0.0f));
    glm::vec4 pointPos[kMaxPointLights];
    glm::vec3 pointColor[kMaxPointLights];
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The range travels in w. Its lower limit matters because falloff() in the shader divides
        // by it.
        pointPos[i] = glm::vec4(points[i]->position, std::max(points[i]->range, 0.01f));
        pointColor[i] = points[i]->color * points[i]->intensity;
    }
    lit_->set("uPointCount", static_cast<int>(points.size()));
    // With no lights the arrays keep old values, which is harmless because the shader's loop stops
    // at the count of zero.
    if (!points.empty()) {
        glUniform4fv(lit_->uniform("uPointPosition"), static_cast<GLsizei>(points.size()),
                     glm::value_ptr(pointPos[0]));
        glUniform3fv(lit_->uniform("uPointColor"), static_cast<GLsizei>(points.size()),
                     glm::value_ptr(pointColor[0]));
    }
    glm::vec4 spotPos[kMaxSpotLights], spotDir[kMaxSpotLights];
    glm::vec3 spotColor[kMaxSpotLights];
    float spotInner[kMaxSpotLights];
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const LightInfo& s = *spots[i];
        // The angles span the whole cone in degrees, so they are halved. Inner stays at least 0.25
        // degrees below outer, which keeps the two edges of the shader's smoothstep() apart: outer
        // 60 and inner 60 become 30 and 29.75.
        const float outer = glm::clamp(s.outerAngle * 0.5f, 0.5f, 89.0f);
        const float inner = glm::clamp(s.innerAngle * 0.5f, 0.0f, outer - 0.25f);
        spotPos[i] = glm::vec4(s.position, std::max(s.range, 0.01f));
        // The shader compares cosines, which shrink as angles grow, so the outer edge in w is the
        // smaller number and the inner one the larger.
        spotDir[i] = glm::vec4(glm::normalize(s.direction), std::cos(glm::radians(outer)));
        spotInner[i] = std::cos(glm::radians(inner));
        spotColor[i] = s.color * s.intensity;
    }
    lit_->set("uSpotCount", static_cast<int>(spots.size()));
    if (!spots.empty()) {
        const auto n = static_cast<GLsizei>(spots.size());
        glUniform4fv(lit_->uniform("uSpotPosition"), n, glm::value_ptr(spotPos[0]));
        glUniform4fv(lit_->uniform("uSpotDirection"), n, glm::value_ptr(spotDir[0]));
        glUniform3fv(lit_->uniform("uSpotColor"), n, glm::value_ptr(spotColor[0]));
        glUniform1fv(lit_->uniform("uSpotInner"), n, spotInner);
    }
    stats_.lights = (sun ? 1 : 0) + static_cast<int>(points.size() + spots.size());
}

// Uploads the material to the lit program, which must be in use, and sets the culling and blend
// state. That state persists until the next material or particle set changes it.
void Renderer3D::setMaterial(const Material& m) {
    lit_->set("uColor", m.color);
    lit_->set("uEmissive", m.emissive);
    lit_->set("uSpecular", m.specular);
    // The shader raises a value that can be zero to this power, and pow(0, 0) is undefined in
    // GLSL.
    lit_->set("uShininess", std::max(m.shininess, 1.0f));
    lit_->set("uUnlit", m.unlit ? 1 : 0);
    // The fragment shader tests this number against 2 for additive fog, so the order of the
    // BlendMode values is part of the shader's contract.
    lit_->set("uBlend", static_cast<int>(m.blend));
    lit_->set("uUvScale", m.uvScale);
    lit_->set("uHasTexture", m.texture ? 1 : 0);
    if (m.texture) {
        // Unit 0 belongs to materials; unit 1 holds the instance texture for the whole frame and
        // must not be rebound here.
        m.texture->bind(0);
        lit_->set("uTexture", 0);
    }
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    setBlend(m.blend);
}

void Renderer3D::drawBatch(const Batch& batch) {
    const Mesh& mesh = *batch.mesh;
    mesh.bind();
    // gl_InstanceID starts at 0 in every draw, so the shader adds this base to find the batch's
    // data. In a batch that starts at 5, instance 2 reads from texel (5 + 2) * 4 = 28 onwards.
    lit_->set("uInstanceBase", static_cast<int>(batch.first));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    stats_.objects += static_cast<int>(batch.count);
    // Ten instances of a mesh with 36 indices count as 10 * 36 / 3 = 120 triangles.
    stats_.triangles += static_cast<int>(batch.count) * mesh.indexCount() / 3;
}

// Draws one set as instanced quads in a single call and returns early when it is empty. It
// switches to the particle program, so the lit program has to be made current again before more
// meshes are drawn.
void Renderer3D::drawParticleSet(std::vector<ParticleVertex>& set, BlendMode blend,
                                 const glm::mat4& projection) {
    if (set.empty()) return;
    // Alpha blending depends on order and writes no depth, so the farthest particles go first.
    // Additive blending is a sum and needs no sorting. Squared distances give the same order
    // without square roots.
    if (blend == BlendMode::Alpha) {
        const glm::vec3 cam = camera_.position;
        std::sort(set.begin(), set.end(), [&](const ParticleVertex& a, const ParticleVertex& b) {
            return glm::dot(a.position - cam, a.position - cam) >
                   glm::dot(b.position - cam, b.position - cam);
        });
    }
    particle_->use();
    particle_->set("uView", camera_.view);
    particle_->set("uProjection", projection);
    particle_->set("uFogColor", env_.fogColor);
    particle_->set("uFogDensity", env_.fogDensity);
    particle_->set("uBrightness", env_.brightness);
    particle_->set("uAdditive", blend == BlendMode::Additive ? 1 : 0);
    setBlend(blend);
    if (blend == BlendMode::Alpha) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The face culling left by the last material must not affect the quads.
    glDisable(GL_CULL_FACE);
    particleQuad_->bind();
    // glVertexAttribPointer() ties an attribute to the buffer bound at that moment, so the buffer
    // is filled before the pointers are set.
    particleBuffer_->fill(GL_ARRAY_BUFFER, set.data(), set.size() * sizeof(ParticleVertex));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(0));
    // A divisor of 1 advances the attribute once per particle instead of once per corner.
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glVertexAttribDivisor(4, 1);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(set.size()));
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(set.size());
    stats_.triangles += 2 * static_cast<int>(set.size());
}

// Sorts a pass's items, groups neighbours with equal mesh and material into instanced batches and
// appends the instance data. It runs once per pass on the shared texel list, so end() resets that
// list and the count beforehand.
void Renderer3D::batchItems(std::vector<Item>& items, std::vector<Batch>& batches) {
    batches.clear();
    if (items.empty()) return;
    // Opaque first, grouped by material then mesh; then see-through back to front.
    auto opaqueEnd = std::partition(items.begin(), items.end(),
                                    [](const Item& i) { return i.material->blend == BlendMode::Opaque; });
    // Comparing addresses gives no meaningful order, but it places equal materials, and equal
    // meshes within them, side by side, which is all that batching needs.
    std::sort(items.begin(), opaqueEnd, [](const Item& a, const Item& b) {
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    std::sort(opaqueEnd, items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Only neighbours are merged, so the back-to-front order survives: see-through items A, A, B,
    // A become three batches, not two.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material)
            ++j;
        // instanceCount_ still holds the total of earlier passes here. After three world items,
        // the first batch of the view pass starts at instance 3.
        batches.push_back({items[i].mesh, items[i].material, instanceCount_ + i, j - i});
        i = j;
    }
    // Runs after the sorting, so the texels lie in the order that the batches' start positions
    // assume.
    for (const Item& it : items) {
        // Transposing turns rows into columns, which glm can index. The fourth row of an affine
        // matrix is 0, 0, 0, 1, so it is left out and the shader puts it back; the tint takes its
        // place.
        const glm::mat4 rows = glm::transpose(it.model);
        instanceTexels_.insert(instanceTexels_.end(), {rows[0], rows[1], rows[2], it.tint});
    }
    instanceCount_ += items.size();
}

void Renderer3D::drawBatches(const std::vector<Batch>& batches, const glm::mat4& viewProj) {
    if (batches.empty()) return;
    lit_->set("uViewProj", viewProj);
    // Material state is set only when it changes. Starting from null in each call makes the view
    // pass set it afresh after particles have altered blending and culling.
    const Material* current = nullptr;
    for (const Batch& batch : batches) {
        if (batch.material != current) {
            setMaterial(*batch.material);
            current = batch.material;
        }
        drawBatch(batch);
    }
}

// Does nothing without a matching begin(). Otherwise it clears the target, uploads the instances,
// draws the world and then the view pass, and finally resets the GL state it changed.
void Renderer3D::end() {
    if (!active_) return;
    active_ = false;
    glViewport(origin_.x, origin_.y, viewport_.x, viewport_.y);
    // Depth writes may have been left off, and glClear() would then skip the depth buffer.
    glDepthMask(GL_TRUE);
    if (origin_ != glm::ivec2(0)) {
        // Black bars beside the view, the view itself in the fog's colour.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // glClear() ignores the viewport but obeys the scissor rectangle, so this confines the
        // second clear to the view and leaves the bars black.
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin_.x, origin_.y, viewport_.x, viewport_.y);
    }
    // Uses the same curve as the shaders, so surfaces lost in the fog blend into the background.
    // At brightness 1 a fog value of 0.2 is cleared as about 0.48.
    const glm::vec3 clear = toGamma(env_.fogColor, env_.brightness);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    // Every instance of both passes goes up in one texture before the first draw; each draw
    // names where its instances start.
    instanceTexels_.clear();
    instanceCount_ = 0;
    // Both passes are batched before the upload, and the world's instances come first in the
    // texture.
    batchItems(items_, batches_);
    batchItems(viewItems_, viewBatches_);
    // setupLights() writes some uniforms straight to the current program, so the lit program is
    // made current before it runs.
    lit_->use();
    instances_->fill(kInstanceUnit, instanceTexels_.data(), instanceCount_);
    lit_->set("uInstances", kInstanceUnit);
    setupLights();
    drawBatches(batches_, viewProj_);
    // Particles follow the meshes, see-through ones included: opaque surfaces can hide them
    // through the depth test, but they are not sorted against see-through meshes.
    drawParticleSet(particles_.alpha, BlendMode::Alpha, projection_);
    drawParticleSet(particles_.additive, BlendMode::Additive, projection_);

    if (!viewItems_.empty() || !viewParticles_.alpha.empty() || !viewParticles_.additive.empty()) {
        // See-through materials and particles switch depth writes off, so they are turned on again
        // for this clear. Emptying the depth buffer puts the view pass in front of the world,
        // however close a wall is.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        lit_->use();
        // The light and fog uniforms stay stored in the program from setupLights(), so only the
        // matrix and the materials are set again.
        drawBatches(viewBatches_, viewPassProjection_ * camera_.view);
        drawParticleSet(viewParticles_.alpha, BlendMode::Alpha, viewPassProjection_);
        drawParticleSet(viewParticles_.additive, BlendMode::Additive, viewPassProjection_);
    }

    // Leaves no vertex array bound and blending, depth test and culling off, so the drawing that
    // follows does not inherit the 3D state.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace engine
