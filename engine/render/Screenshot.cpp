/*
 * Reads a frame back from GL into an Image and writes an Image out as a PNG. capture() flips the
 * rows to run top to bottom, the order that both Image::at() and the PNG writer take. Pixels are
 * four bytes each with no padding between rows, and the index arithmetic here relies on that.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

std::uint32_t Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // Red lands in the top byte and alpha in the lowest: bytes 255, 128, 0, 255 give 0xFF8000FF.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace screenshot {

Image capture(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with height 5 the pairs are 0-4 and 1-3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &img.pixels[y * row];
        std::uint8_t* b = &img.pixels[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the frame is opaque
    return img;
}

Status writePng(const std::string& path, const Image& image) {
    // The size check keeps the encoder from reading past the end of the pixels.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return Status::failure(path + ": no image to write");
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return Status::failure(path + ": cannot write the PNG");
    return {};
}

}  // namespace screenshot
}  // namespace engine
