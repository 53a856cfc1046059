/*
 * Uploads per-instance texels into an RGBA float texture, 256 instances to a row. Filling binds
 * the texture, allocates more rows if needed, then writes the data over the old. rows_ tracks the
 * allocated storage and drops to 0 with a new context, which makes the next fill allocate again.
 */
#include "engine/render/InstanceTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include "engine/platform/GlContext.h"

namespace engine {

static_assert(InstanceTexture::kWidth % InstanceTexture::kTexelsPerInstance == 0,
              "an instance's texels share one row");

InstanceTexture::~InstanceTexture() {
    if (name_ && GlContext::alive() && generation_ == GlContext::generation()) glDeleteTextures(1, &name_);
}

void InstanceTexture::bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!name_ || generation_ != GlContext::generation()) {
        generation_ = GlContext::generation();
        rows_ = 0;
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        // Read with texelFetch only; float textures are not filterable in GLES 3.0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
}

void InstanceTexture::fill(int unit, const glm::vec4* texels, std::size_t instances) {
    bind(unit);
    constexpr std::size_t perRow = kWidth / kTexelsPerInstance;
    // Rounds up: 300 instances take (300 + 255) / 256 = 2 rows. Zero instances still take one, so
    // the texture has storage.
    const int rows = static_cast<int>(std::max<std::size_t>(1, (instances + perRow - 1) / perRow));
    if (rows > rows_) {
        // Doubling keeps re-allocations rare as a scene fills up.
        int grown = std::max(rows_, 4);
        while (grown < rows) grown *= 2;
        // From 4 rows, a need for 9 grows to 8 and then 16. The old contents are lost here, which
        // does no harm because a fill uploads everything again.
        rows_ = grown;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    if (instances == 0) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::size_t texelCount = instances * kTexelsPerInstance;
    // An upload is a rectangle, so a partly filled last row needs its own. 300 instances are 1200
    // texels: one full row of 1024, then 176 in the next.
    const int fullRows = static_cast<int>(texelCount / kWidth);
    if (fullRows > 0) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, fullRows, GL_RGBA, GL_FLOAT, texels);
    const int rest = static_cast<int>(texelCount % kWidth);
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        texels + static_cast<std::size_t>(fullRows) * kWidth);
}

}  // namespace engine
