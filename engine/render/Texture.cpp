/*
 * Holds a picture in memory, plain or block-compressed, and gives it to GL only when it is first
 * bound. bind() calls upload() when the pixels changed, no GL name exists or the context was
 * replaced, so loading and update() need no context. Since the picture stays in memory after the
 * upload, it can be sent again to a new context. Each texture remembers the bytes it last uploaded
 * in gpuBytes_, and gLiveGpuBytes is kept as their sum.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/core/AssetReader.h"
#include "engine/platform/GlContext.h"

namespace engine {
namespace {

std::atomic<std::size_t> gLiveGpuBytes{0};
bool gCompressedAllowed = true;

/// Whether the current context reads ETC2 blocks: every GLES 3 context, desktop GL from 4.3, or
/// an older one with ARB_ES3_compatibility.
bool contextSamplesEtc2() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    const std::string_view v(version);
    // "OpenGL ES " is 10 characters long, so index 10 is the major version: '3' in "OpenGL ES
    // 3.2".
    if (v.starts_with("OpenGL ES ")) return v.size() > 10 && v[10] >= '3';
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 4 || (major == 4 && minor >= 3)))
        return true;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        // Extensions are asked for one by one because a core profile no longer offers them as a
        // single string.
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::string_view(e) == "GL_ARB_ES3_compatibility") return true;
    }
    return false;
}

/// Bytes of an uncompressed picture and, with `mipmaps`, its whole chain down to 1x1.
std::size_t chainBytes(int width, int height, int channels, bool mipmaps) {
    std::size_t n = 0;
    // Halves each side, rounding down but not below 1: 4x2 with 4 channels counts 32 + 8 + 4 = 44
    // bytes.
    for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        n += std::size_t(w) * std::size_t(h) * std::size_t(channels);
        if (!mipmaps || (w == 1 && h == 1)) break;
    }
    return n;
}

}  // namespace

Texture::Texture(CompressedImage image, Options options)
    : width_(image.width()),
      height_(image.height()),
      channels_(4),
      compressed_(std::move(image)),
      options_(options) {
    // The file's own levels decide about mipmaps, whatever the caller asked for, since none are
    // generated for a compressed picture.
    options_.mipmaps = compressed_.levels.size() > 1;
}

Texture::Texture(int width, int height, int channels, std::vector<std::uint8_t> pixels, Options options)
    : width_(width), height_(height), channels_(channels), pixels_(std::move(pixels)), options_(options) {
    // Pads short data with zeros and cuts long data, so that the upload reads exactly width *
    // height * channels bytes.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * channels_);
}

Texture::~Texture() {
    gLiveGpuBytes -= gpuBytes_;
    // After a context change the same number may name another texture, so it is deleted only in
    // the context that made it.
    if (name_ && GlContext::alive() && generation_ == GlContext::generation()) glDeleteTextures(1, &name_);
}

Result<std::shared_ptr<Texture>> Texture::load(const std::string& path, Options options) {
    using Loaded = Result<std::shared_ptr<Texture>>;
    auto bytes = AssetReader::readPath(path);
    if (!bytes) return Loaded::failure(bytes.error());
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.value().data()),
                                             bytes.value().size());
    // The content decides the format, not the file extension. The size is tested first, so a file
    // under four bytes is not indexed past its end.
    if (data.size() >= 4 && data[0] == 0xAB && data[1] == 'K' && data[2] == 'T' && data[3] == 'X') {
        Result<CompressedImage> image = ktx::parse(data, path);
        if (!image) return Loaded::failure(image.error());
        return std::make_shared<Texture>(std::move(image.value()), options);
    }
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; `n` only receives the file's own channel
    // count.
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), int(data.size()), &w, &h, &n, 4);
    if (!pixels)
        return Loaded::failure(path + ": cannot load the image (" +
                               (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, 4, std::move(rgba), options);
}

std::shared_ptr<Texture> Texture::white() {
    // Made on the first call and shared by the callers, so an update() to it would show wherever
    // it is used.
    static std::shared_ptr<Texture> t =
        std::make_shared<Texture>(1, 1, 4, std::vector<std::uint8_t>{255, 255, 255, 255});
    return t;
}

void Texture::update(int x, int y, int w, int h, const std::uint8_t* data) {
    if (compressed()) return;
    for (int row = 0; row < h; ++row) {
        if (y + row < 0 || y + row >= height_) continue;
        // Clips the columns to the texture and skips the same number in the source: x = -2 with w
        // = 4 writes columns 0 and 1 from source columns 2 and 3. The source rows are `w` pixels
        // long with no padding.
        int x0 = std::max(0, x), x1 = std::min(width_, x + w);
        if (x1 <= x0) continue;
        std::memcpy(&pixels_[(static_cast<std::size_t>(y + row) * width_ + x0) * channels_],
                    data + (static_cast<std::size_t>(row) * w + (x0 - x)) * channels_,
                    static_cast<std::size_t>(x1 - x0) * channels_);
    }
    // Nothing reaches GL here; the next bind() sends the whole picture again, so several updates
    // before it cost one upload.
    dirty_ = true;
}

void Texture::upload() const {
    if (generation_ != GlContext::generation()) {
        name_ = 0;  // a name of a lost context: nothing to delete, its memory went with it
        generation_ = GlContext::generation();
        gLiveGpuBytes -= gpuBytes_;
        gpuBytes_ = 0;
    }
    if (!name_) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows are packed without padding. Under GL's default alignment of 4, a one-channel row 5
    // pixels wide would be read as 8 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::size_t bytes = 0;
    if (compressed()) {
        bytes = uploadCompressed();
    } else {
        const GLint internal = channels_ == 1 ? GL_R8 : GL_RGBA8;
        const GLenum format = channels_ == 1 ? GL_RED : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, format, GL_UNSIGNED_BYTE,
                     pixels_.data());
        if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        bytes = chainBytes(width_, height_, channels_, options_.mipmaps);
    }
    // The difference is unsigned and wraps when the new size is smaller, but adding it wraps back:
    // going from 100 bytes to 40 lowers the total by 60.
    gLiveGpuBytes += bytes - gpuBytes_;
    gpuBytes_ = bytes;
    const GLint mag = options_.smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter must not be a mipmap one, as GL's default is, or the
    // texture would be incomplete and could not be sampled properly.
    const GLint min =
        options_.mipmaps ? (options_.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    dirty_ = false;
}

std::size_t Texture::uploadCompressed() const {
    const auto& levels = compressed_.levels;
    // Names the last level present, because a chain that stops before 1x1 is otherwise incomplete
    // to GL. It acts on the texture that upload() has bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    if (uploadsCompressed()) {
        // Earlier errors are cleared (a bounded number: a lost context may keep reporting one).
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        }
        const GLenum format = etc2::glInternalFormat(compressed_.format);
        for (std::size_t i = 0; i < levels.size(); ++i)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), format, levels[i].width, levels[i].height, 0,
                                   GLsizei(levels[i].bytes.size()), levels[i].bytes.data());
        // A driver that claims the formats but refuses them gets the decoded pixels instead.
        if (glGetError() == GL_NO_ERROR) return compressed_.bytes();
    }
    // Starts again from level 0, replacing whatever the compressed attempt defined, and counts the
    // larger decoded size.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const CompressedImage::Level& l = levels[i];
        const std::vector<std::uint8_t> rgba =
            etc2::decodeLevel(compressed_.format, l.width, l.height, l.bytes.data(), l.bytes.size());
        if (rgba.empty()) break;  // a level of the wrong size is never read past its end
        glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        bytes += rgba.size();
    }
    return bytes;
}

std::size_t Texture::gpuBytes() {
    return gLiveGpuBytes;
}

bool Texture::uploadsCompressed() {
    static std::uint64_t checked = 0;
    static bool samples = false;
    // The answer is kept per context generation, so the version and extension queries run again
    // only after the context is replaced.
    if (checked != GlContext::generation()) {
        checked = GlContext::generation();
        samples = contextSamplesEtc2();
    }
    return gCompressedAllowed && samples;
}

void Texture::allowCompressedUploads(bool allowed) {
    // Takes effect at a texture's next upload; what is already in GL stays as it is.
    gCompressedAllowed = allowed;
}

void Texture::bind(int unit) const {
    // The unit is chosen first because both branches bind to the active one; upload() leaves the
    // texture bound as well. The unit stays active on return.
    glActiveTexture(GL_TEXTURE0 + unit);
    if (dirty_ || !name_ || generation_ != GlContext::generation()) {
        upload();
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
    }
}

}  // namespace engine
