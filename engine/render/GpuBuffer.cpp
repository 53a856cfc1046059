/*
 * Refills a GL buffer, making its name on the first bind and again when the context generation has
 * changed. A name is deleted only in the context that made it, as another may reuse the number.
 */
#include "engine/render/GpuBuffer.h"

#include <GLES3/gl3.h>

#include "engine/platform/GlContext.h"

namespace engine {

GpuBuffer::~GpuBuffer() {
    if (name_ && GlContext::alive() && generation_ == GlContext::generation()) glDeleteBuffers(1, &name_);
}

void GpuBuffer::bind(unsigned target) {
    if (!name_ || generation_ != GlContext::generation()) {
        generation_ = GlContext::generation();
        glGenBuffers(1, &name_);
    }
    glBindBuffer(target, name_);
}

void GpuBuffer::fill(unsigned target, const void* data, std::size_t bytes) {
    bind(target);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace engine
