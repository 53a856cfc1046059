#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/KtxFile.h"

namespace engine {

/// An image on the GPU, kept in memory too so that it can be uploaded again after a context
/// loss. Loading and pixel access work without GL (headless); the upload happens on first bind.
class Texture {
public:
    struct Options {
        bool smooth = true;   ///< linear filtering (else nearest)
        bool repeat = false;  ///< wrap instead of clamping (tiled surfaces)
        bool mipmaps = false;
    };

    /// 1 (grey/alpha) or 4 (RGBA) channels, rows top to bottom.
    Texture(int width, int height, int channels, std::vector<std::uint8_t> pixels, Options options);
    Texture(int width, int height, int channels, std::vector<std::uint8_t> pixels)
        : Texture(width, height, channels, std::move(pixels), Options{}) {}
    /// A block-compressed picture with its stored mip chain (`mipmaps` is taken from it): sampled
    /// as stored where the GPU reads ETC2, else decoded to RGBA8 level by level when uploaded.
    Texture(CompressedImage image, Options options);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Reads a KTX file of ETC2 blocks as it is, or decodes a PNG/JPEG/TGA file to RGBA; or says
    /// why it cannot.
    static Result<std::shared_ptr<Texture>> load(const std::string& path, Options options);
    /// A 1x1 opaque white texture (plain colour draws).
    static std::shared_ptr<Texture> white();

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    /// The uncompressed pixels; empty for a compressed texture.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool compressed() const { return !compressed_.levels.empty(); }
    /// Writes pixels of the same channel count into an uncompressed image; uploaded on the next bind.
    void update(int x, int y, int w, int h, const std::uint8_t* data);

    /// Binds to a texture unit, uploading first if the image changed or the context is new.
    void bind(int unit) const;

    /// The bytes of GPU memory the live textures hold, mip levels included.
    static std::size_t gpuBytes();
    /// Whether the current context samples ETC2 as stored (GLES 3.0, desktop GL 4.3 or
    /// ARB_ES3_compatibility) and compressed uploads are allowed.
    static bool uploadsCompressed();
    /// Lets tests take the software decoding path on a context that samples ETC2.
    static void allowCompressedUploads(bool allowed);

private:
    void upload() const;
    /// Uploads the compressed levels as stored or decoded; the GPU bytes they take.
    std::size_t uploadCompressed() const;

    int width_;
    int height_;
    int channels_;
    std::vector<std::uint8_t> pixels_;
    CompressedImage compressed_;
    Options options_;
    mutable std::size_t gpuBytes_ = 0;
    mutable unsigned name_ = 0;
    mutable std::uint64_t generation_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
