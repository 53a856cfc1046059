#include <span>

#include "engine/render/Etc2Blocks.h"
#include "engine/render/KtxFile.h"
#include "fuzz/FuzzTargets.h"

int fuzzTexture(const uint8_t* data, size_t size) {
    engine::Result<engine::CompressedImage> image =
        engine::ktx::parse(std::span<const uint8_t>(data, size), "fuzz");
    if (!image) return 0;
    // What a GPU without ETC2 gets: every level decoded, each exactly as large as it says.
    for (const engine::CompressedImage::Level& l : image->levels) {
        const std::vector<std::uint8_t> rgba =
            engine::etc2::decodeLevel(image->format, l.width, l.height, l.bytes.data(), l.bytes.size());
        if (rgba.size() != std::size_t(l.width) * std::size_t(l.height) * 4) __builtin_trap();
    }
    // Written again (without the key/value data a file may carry), it reads back the same.
    engine::Result<engine::CompressedImage> again =
        engine::ktx::parse(engine::ktx::write(image.value()), "again");
    if (!again || again->format != image->format || again->levels.size() != image->levels.size())
        __builtin_trap();
    for (std::size_t i = 0; i < image->levels.size(); ++i)
        if (again->levels[i].bytes != image->levels[i].bytes) __builtin_trap();
    return 0;
}
