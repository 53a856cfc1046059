// Paints every surface texture and writes each, with its mip chain in ETC2 blocks, as a KTX file
// into the resource root's textures/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/textures/Etc2Encoder.h"
#include "content/textures/TextureArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    double lowest = 1e9;
    std::string lowestName;
    std::size_t total = 0;
    for (const textures::TextureRecipe& r : textures::textureRecipes()) {
        const textures::Image image = r.paint(r.width, r.height);
        std::vector<std::uint8_t> pixels = image.rgba8();
        const engine::CompressedImage blocks =
            textures::encodeWithMips({image.width(), image.height(), pixels});
        // The full-size level, decoded as a phone without ETC2 would, against the painting.
        const auto& top = blocks.levels.front();
        const double quality = textures::psnr(pixels,
                                              engine::etc2::decodeLevel(blocks.format, top.width, top.height,
                                                                        top.bytes.data(), top.bytes.size()),
                                              blocks.format == engine::etc2::Format::Rgba8);
        if (quality < lowest) lowest = quality, lowestName = r.name;
        const std::vector<std::uint8_t> bytes = engine::ktx::write(blocks);
        total += bytes.size();
        const std::filesystem::path file = out / (r.name + ".ktx");
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        // A picture of an earlier build would be read in place of nothing: remove it.
        std::error_code ec;
        std::filesystem::remove(out / (r.name + ".png"), ec);
    }
    std::printf("textures: %zu files, %zu bytes, lowest PSNR %.1f dB (%s)\n",
                textures::textureRecipes().size(), total, lowest, lowestName.c_str());
    // The stamp the build waits for: written last, so a failed run is redone.
    std::FILE* stamp = std::fopen((out / "index.txt").string().c_str(), "w");
    if (!stamp) return 1;
    for (const textures::TextureRecipe& r : textures::textureRecipes())
        std::fprintf(stamp, "%s\n", r.name.c_str());
    std::fclose(stamp);
    return 0;
}
