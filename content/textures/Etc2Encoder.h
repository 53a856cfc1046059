#pragma once

#include <cstdint>
#include <vector>

#include "content/textures/MipChain.h"
#include "engine/render/Etc2Blocks.h"
#include "engine/render/KtxFile.h"

namespace textures {

/// Encodes 8-bit RGBA rows (top row first) into ETC2 blocks, row of blocks by row of blocks.
/// Rgb8 ignores alpha; Rgba8 adds an EAC alpha block before each colour block. Each colour block
/// takes the best of the individual, differential, T, H and planar modes for its pixels.
std::vector<std::uint8_t> encodeEtc2(engine::etc2::Format format, int width, int height,
                                     const std::uint8_t* rgba);

/// The picture and its mip chain in ETC2 blocks: RGBA8 when any pixel is not opaque, else RGB8.
engine::CompressedImage encodeWithMips(Rgba8Level top);

/// Peak signal-to-noise ratio in dB between two RGBA8 pictures of the same size, over the colour
/// channels and, with `alpha`, the alpha channel too. Infinity when they are equal.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, bool alpha);

}  // namespace textures
