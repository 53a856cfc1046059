#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Decodes a PNG/JPEG/TGA file to RGBA; nullptr with the reason when it cannot.
    static std::shared_ptr<Texture> load(const std::string& path, Options options, std::string* error);
    /// A 1x1 opaque white texture (plain colour draws).
    static std::shared_ptr<Texture> white();

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Writes pixels of the same channel count into the image; uploaded on the next bind.
    void update(int x, int y, int w, int h, const std::uint8_t* data);

    /// Binds to a texture unit, uploading first if the image changed or the context is new.
    void bind(int unit) const;

private:
    void upload() const;

    int width_;
    int height_;
    int channels_;
    std::vector<std::uint8_t> pixels_;
    Options options_;
    mutable unsigned name_ = 0;
    mutable std::uint64_t generation_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
