#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

namespace engine {

/// Per-instance data for vertex shaders in a float texture refilled every frame: each instance
/// takes `kTexelsPerInstance` texels of one row, and a shader finds instance i at texel
/// (i * kTexelsPerInstance) % kWidth of row (i * kTexelsPerInstance) / kWidth. A draw names its
/// first instance in a uniform, so no vertex attribute is re-pointed between draws. Nothing to
/// restore after a context loss: the next fill makes a new texture.
class InstanceTexture {
public:
    static constexpr int kTexelsPerInstance = 4;
    /// Texels per row; a whole number of instances.
    static constexpr int kWidth = 1024;

    InstanceTexture() = default;
    ~InstanceTexture();
    InstanceTexture(const InstanceTexture&) = delete;
    InstanceTexture& operator=(const InstanceTexture&) = delete;

    /// Replaces the contents with `instances` * kTexelsPerInstance texels, binding the texture to
    /// `unit`; grows (never shrinks) the texture to hold them.
    void fill(int unit, const glm::vec4* texels, std::size_t instances);
    /// Binds the texture to `unit` (GL_TEXTURE0 + unit stays the active unit).
    void bind(int unit);
    /// The instances the texture holds now.
    std::size_t capacity() const { return static_cast<std::size_t>(rows_) * (kWidth / kTexelsPerInstance); }

private:
    unsigned name_ = 0;
    int rows_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
