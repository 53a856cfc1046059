#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// A GL buffer refilled every frame (instances, 2D vertices). Nothing to restore after a
/// context loss: the next fill makes a new one.
class GpuBuffer {
public:
    GpuBuffer() = default;
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    /// Binds to `target` (GL_ARRAY_BUFFER...) and replaces the contents.
    void fill(unsigned target, const void* data, std::size_t bytes);
    void bind(unsigned target);

private:
    unsigned name_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
