#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// An offscreen colour and depth buffer the 3D view is drawn into at a lower resolution, then
/// scaled up into the screen (the render scale of a lower graphics quality). Remade when its
/// size changes or the GL context was lost.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Binds the buffer, `size` pixels large, for drawing; false (the screen bound) when the
    /// driver cannot make it.
    bool bind(glm::ivec2 size);
    /// Scales what was drawn up into `dest` of the screen (x, y from the lower-left, width,
    /// height) and binds the screen again.
    void present(const glm::ivec4& dest);
    const glm::ivec2& size() const { return size_; }

private:
    void release();

    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    std::uint64_t generation_ = 0;
};

}  // namespace engine
