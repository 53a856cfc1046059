// Paints every surface texture and writes each as a PNG into the resource root's textures/.
#include <cstdio>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/textures/TextureArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    for (const textures::TextureRecipe& r : textures::textureRecipes()) {
        const textures::Image image = r.paint(r.width, r.height);
        const std::vector<std::uint8_t> bytes = image.rgba8();
        const std::string file = (out / (r.name + ".png")).string();
        if (!stbi_write_png(file.c_str(), image.width(), image.height(), 4, bytes.data(),
                            image.width() * 4)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    // The stamp the build waits for: written last, so a failed run is redone.
    std::FILE* stamp = std::fopen((out / "index.txt").string().c_str(), "w");
    if (!stamp) return 1;
    for (const textures::TextureRecipe& r : textures::textureRecipes())
        std::fprintf(stamp, "%s\n", r.name.c_str());
    std::fclose(stamp);
    return 0;
}
