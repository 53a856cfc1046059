// Draws the game's sprite atlases and writes each as a PNG with its JSON description.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <zlib.h>

#include <cstdlib>

namespace {

/// The PNG writer's compressor: zlib at its tightest setting, which packs the atlas a third
/// smaller than the writer's own; the pixels are the same. Returns a malloc'd buffer the writer
/// frees, or null.
unsigned char* deflateTightly(unsigned char* data, int size, int* outSize, int /*quality*/) {
    uLongf bound = compressBound(uLong(size));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    if (!out || compress2(out, &bound, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = int(bound);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateTightly
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/sprites/SpriteArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);

    sprites::AtlasBuilder atlas;
    sprites::drawIcons(atlas);
    sprites::drawFrames(atlas);
    sprites::drawPortraits(atlas);
    sprites::drawMenuArt(atlas);
    atlas.pack(2048);

    const sprites::Raster& image = atlas.atlas();
    std::vector<std::uint8_t> bytes = image.rgba8();
    std::string png = (out / "ui.png").string();
    if (!stbi_write_png(png.c_str(), image.width(), image.height(), 4, bytes.data(), image.width() * 4)) {
        std::fprintf(stderr, "cannot write %s\n", png.c_str());
        return 1;
    }
    std::ofstream json(out / "ui.json");
    json << atlas.description("ui.png").dump(2) << '\n';
    if (!json) {
        std::fprintf(stderr, "cannot write %s\n", (out / "ui.json").string().c_str());
        return 1;
    }
    // The game reads the atlases named here; it never lists the folder.
    std::ofstream index(out / "index.txt");
    index << "ui\n";
    if (!index) {
        std::fprintf(stderr, "cannot write %s\n", (out / "index.txt").string().c_str());
        return 1;
    }
    return 0;
}
