/*
 * Keeps one framebuffer, built from a colour and a depth renderbuffer, for drawing at a size other
 * than the screen's. bind() makes or remakes it when needed and directs drawing into it; present()
 * then stretches its colour onto framebuffer 0. A non-zero fbo_ marks that the buffers exist, and
 * generation_ ties their names to the GL context that made them.
 */
#include "engine/render/SceneTarget.h"

#include <GLES3/gl3.h>

#include "engine/platform/GlContext.h"

namespace engine {

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::release() {
    // Names of a lost context are gone with it; only the live context's are deleted.
    if (fbo_ && GlContext::alive() && generation_ == GlContext::generation()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool SceneTarget::bind(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return false;
    // A new size or context drops the old buffers first, so the block below builds fresh ones;
    // otherwise bind() only rebinds.
    if (fbo_ && (size != size_ || generation_ != GlContext::generation())) release();
    if (!fbo_) {
        generation_ = GlContext::generation();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void SceneTarget::present(const glm::ivec4& dest) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so a rectangle left enabled would cut the picture. The test
    // stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, size_.x, size_.y, dest.x, dest.y, dest.x + dest.z, dest.y + dest.w,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
