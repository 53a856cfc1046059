#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/AssetReader.h"
#include "engine/platform/GlContext.h"

namespace engine {

Texture::Texture(int width, int height, int channels, std::vector<std::uint8_t> pixels, Options options)
    : width_(width), height_(height), channels_(channels), pixels_(std::move(pixels)), options_(options) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * channels_);
}

Texture::~Texture() {
    if (name_ && GlContext::alive() && generation_ == GlContext::generation()) glDeleteTextures(1, &name_);
}

std::shared_ptr<Texture> Texture::load(const std::string& path, Options options, std::string* error) {
    auto bytes = AssetReader::readPath(path);
    if (!bytes) {
        if (error) *error = bytes.error();
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.value().data()),
                                          int(bytes.value().size()), &w, &h, &n, 4);
    if (!data) {
        if (error)
            *error = path + ": cannot load the image (" +
                     (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, 4, std::move(pixels), options);
}

std::shared_ptr<Texture> Texture::white() {
    static std::shared_ptr<Texture> t =
        std::make_shared<Texture>(1, 1, 4, std::vector<std::uint8_t>{255, 255, 255, 255});
    return t;
}

void Texture::update(int x, int y, int w, int h, const std::uint8_t* data) {
    for (int row = 0; row < h; ++row) {
        if (y + row < 0 || y + row >= height_) continue;
        int x0 = std::max(0, x), x1 = std::min(width_, x + w);
        if (x1 <= x0) continue;
        std::memcpy(&pixels_[(static_cast<std::size_t>(y + row) * width_ + x0) * channels_],
                    data + (static_cast<std::size_t>(row) * w + (x0 - x)) * channels_,
                    static_cast<std::size_t>(x1 - x0) * channels_);
    }
    dirty_ = true;
}

void Texture::upload() const {
    if (generation_ != GlContext::generation()) {
        name_ = 0;  // a name of a lost context: nothing to delete
        generation_ = GlContext::generation();
    }
    if (!name_) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = channels_ == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels_ == 1 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, format, GL_UNSIGNED_BYTE, pixels_.data());
    const GLint mag = options_.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint min =
        options_.mipmaps ? (options_.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    dirty_ = false;
}

void Texture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (dirty_ || !name_ || generation_ != GlContext::generation()) {
        upload();
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
    }
}

}  // namespace engine
