#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The ETC2 block formats every GLES 3.0 device samples as stored: 4x4 pixels per block, 8 bytes
/// of colour (RGB8) or 8 bytes of EAC alpha followed by 8 bytes of colour (RGBA8). Blocks are
/// big-endian 64-bit words whose pixel indices run down columns (index x * 4 + y).
namespace engine::etc2 {

enum class Format : std::uint8_t {
    Rgb8,   ///< GL_COMPRESSED_RGB8_ETC2
    Rgba8,  ///< GL_COMPRESSED_RGBA8_ETC2_EAC
};

inline constexpr std::uint32_t kGlRgb8 = 0x9274;   // GL_COMPRESSED_RGB8_ETC2
inline constexpr std::uint32_t kGlRgba8 = 0x9278;  // GL_COMPRESSED_RGBA8_ETC2_EAC

constexpr std::uint32_t glInternalFormat(Format f) {
    return f == Format::Rgb8 ? kGlRgb8 : kGlRgba8;
}
constexpr int blockBytes(Format f) {
    return f == Format::Rgb8 ? 8 : 16;
}
/// Bytes of one mip level of `width` x `height` pixels (partial blocks padded).
constexpr std::size_t levelBytes(Format f, int width, int height) {
    return std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4) * std::size_t(blockBytes(f));
}

/// The intensity modifiers of the individual and differential modes, by table codeword: the
/// pixel indices 0-3 add +small, +large, -small, -large.
inline constexpr std::array<std::array<int, 2>, 8> kIntensity = {
    {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}}};
/// The distances of the T and H modes.
inline constexpr std::array<int, 8> kDistance = {3, 6, 11, 16, 23, 32, 41, 64};
/// EAC's alpha modifiers, by table index and pixel index; each is scaled by the multiplier.
inline constexpr std::array<std::array<int, 8>, 16> kAlpha = {{{-3, -6, -9, -15, 2, 5, 8, 14},
                                                               {-3, -7, -10, -13, 2, 6, 9, 12},
                                                               {-2, -5, -8, -13, 1, 4, 7, 12},
                                                               {-2, -4, -6, -13, 1, 3, 5, 12},
                                                               {-3, -6, -8, -12, 2, 5, 7, 11},
                                                               {-3, -7, -9, -11, 2, 6, 8, 10},
                                                               {-4, -7, -8, -11, 3, 6, 7, 10},
                                                               {-3, -5, -8, -11, 2, 4, 7, 10},
                                                               {-2, -6, -8, -10, 1, 5, 7, 9},
                                                               {-2, -5, -8, -10, 1, 4, 7, 9},
                                                               {-2, -4, -8, -10, 1, 3, 7, 9},
                                                               {-2, -5, -7, -10, 1, 4, 6, 9},
                                                               {-3, -4, -7, -10, 2, 3, 6, 9},
                                                               {-1, -2, -3, -10, 0, 1, 2, 9},
                                                               {-4, -6, -8, -9, 3, 5, 7, 8},
                                                               {-3, -5, -7, -9, 2, 4, 6, 8}}};

/// The ways a colour block is read, chosen by its difference bit and by which channel of its
/// differential colours leaves the 5-bit range (red: T, green: H, blue: planar).
enum class Mode : std::uint8_t { Individual, Differential, T, H, Planar };

constexpr int clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
constexpr int extend4(int c) {
    return c * 17;
}
constexpr int extend5(int c) {
    return (c << 3) | (c >> 2);
}
constexpr int extend6(int c) {
    return (c << 2) | (c >> 4);
}
constexpr int extend7(int c) {
    return (c << 1) | (c >> 6);
}

/// The mode a colour block's first four bytes select.
Mode modeOf(const std::uint8_t* block);
/// Decodes one 8-byte colour block into 4x4 RGBA pixels, rows top first; alpha is set to 255.
void decodeColour(const std::uint8_t* block, std::uint8_t out[64]);
/// Decodes one 8-byte EAC block into the alpha bytes of 4x4 RGBA pixels.
void decodeAlpha(const std::uint8_t* block, std::uint8_t out[64]);
/// Decodes a whole level into RGBA8 rows, top row first; empty when `size` is not the level's size.
std::vector<std::uint8_t> decodeLevel(Format f, int width, int height, const std::uint8_t* data,
                                      std::size_t size);

}  // namespace engine::etc2
