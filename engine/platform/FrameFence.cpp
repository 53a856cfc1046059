/*
 * Holds one GL fence from frame to frame and checks the context generation before using it.
 */
#include "engine/platform/FrameFence.h"

#include <GLES3/gl3.h>

#include "engine/platform/GlContext.h"

namespace engine {

FrameFence::~FrameFence() {
    release();
}

void FrameFence::release() {
    // A fence of a lost context went with it.
    if (pending_ && GlContext::alive() && generation_ == GlContext::generation())
        glDeleteSync(static_cast<GLsync>(pending_));
    pending_ = nullptr;
}

void FrameFence::frameShown() {
    if (!GlContext::alive()) return;
    if (generation_ != GlContext::generation()) pending_ = nullptr;
    // The new fence goes in before the wait, so it marks the end of the frame just shown while the
    // CPU waits for the one before.
    GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (pending_) {
        constexpr GLuint64 kSecond = 1000000000ull;
        glClientWaitSync(static_cast<GLsync>(pending_), GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        glDeleteSync(static_cast<GLsync>(pending_));
    }
    pending_ = now;
    generation_ = GlContext::generation();
}

}  // namespace engine
