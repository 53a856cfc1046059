#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Etc2Blocks.h"

namespace engine {

/// A compressed picture with its whole mip chain, as a KTX 1.1 file stores it: little-endian,
/// one face, no array, every level from the full size down to 1x1 (or fewer levels).
struct CompressedImage {
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bytes;
    };
    etc2::Format format = etc2::Format::Rgb8;
    std::vector<Level> levels;  ///< the full size first

    int width() const { return levels.empty() ? 0 : levels.front().width; }
    int height() const { return levels.empty() ? 0 : levels.front().height; }
    std::size_t bytes() const;
};

namespace ktx {

inline constexpr int kMaxSize = 4096;                ///< the largest width or height read
inline constexpr std::uint32_t kMaxKeyValue = 4096;  ///< the most key/value bytes read

/// Reads a KTX 1.1 file of ETC2 RGB8 or RGBA8 blocks. A malformed file is refused with a message
/// that names `file` and the field at fault.
Result<CompressedImage> parse(std::span<const std::uint8_t> bytes, const std::string& file);
/// The file bytes of `image`; `parse` reads them back as they were.
std::vector<std::uint8_t> write(const CompressedImage& image);

}  // namespace ktx
}  // namespace engine
