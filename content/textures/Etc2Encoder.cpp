/*
 * Cuts an RGBA picture into 4x4 blocks and turns each into eight bytes of colour, preceded by
 * eight bytes of alpha when the format has it. The colour search hands one best block and its
 * squared error through the mode attempts in turn; an attempt replaces the pair only when its own
 * error is strictly lower, so the first of equals stays. The ETC1 modes come first, then planar,
 * and T and H only while the error is still large. Blocks share no state. The mip chain encoder
 * repeats this for each level, with one format for the whole chain.
 */
#include "content/textures/Etc2Encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace textures {
namespace {

using engine::etc2::clamp255;
using engine::etc2::kAlpha;
using engine::etc2::kDistance;
using engine::etc2::kIntensity;
using engine::etc2::Mode;

// Channels are held as int so that differences between them can go negative and be squared without
// casts.
struct Block {
    int px[16][4];  ///< RGBA by pixel y * 4 + x
};

using Bits = std::array<std::uint8_t, 8>;

// Runs the engine's own decoder on the finished bytes, so clamping and bit packing count in the
// result. Alpha is left out. The largest possible sum, 16 * 3 * 255^2 = 3121200, fits an int.
int colourError(const Block& blk, const Bits& bits) {
    std::uint8_t out[64];
    engine::etc2::decodeColour(bits.data(), out);
    int err = 0;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            const int d = blk.px[i][c] - out[i * 4 + c];
            err += d * d;
        }
    return err;
}

/// Writes the 2-bit pixel indices (by pixel y * 4 + x) into bytes 4-7.
void putIndices(Bits& b, const int idx[16]) {
    unsigned msb = 0, lsb = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The format numbers pixels down the columns, while `idx` runs along the rows. Pixel x
            // = 2, y = 1 is idx[6] but bit 9, which lands in bit 1 of byte 4 (high half) and bit 1
            // of byte 6 (low half).
            const int i = idx[y * 4 + x], bit = x * 4 + y;
            msb |= unsigned(i >> 1) << bit;
            lsb |= unsigned(i & 1) << bit;
        }
    b[4] = std::uint8_t(msb >> 8), b[5] = std::uint8_t(msb);
    b[6] = std::uint8_t(lsb >> 8), b[7] = std::uint8_t(lsb);
}

/// Sets the unused bits of bytes 0-2 (`free`, a mask per byte) so that the block reads in `want`.
bool settle(Bits& b, const std::array<std::uint8_t, 3>& free, Mode want) {
    std::array<int, 24> pos{};
    int n = 0;
    for (int k = 0; k < 3; ++k)
        for (int bit = 0; bit < 8; ++bit)
            if (free[std::size_t(k)] & (1 << bit)) pos[std::size_t(n++)] = k * 8 + bit;
    // Tries each setting of the n free bits, so the cost is 2^n mode checks: 64 for planar, 32 for
    // H, 16 for T. The payload bits outside the masks are never touched.
    for (int combo = 0; combo < (1 << n); ++combo) {
        for (int i = 0; i < n; ++i) {
            const int k = pos[std::size_t(i)] / 8, bit = pos[std::size_t(i)] % 8;
            if (combo & (1 << i))
                b[std::size_t(k)] = std::uint8_t(b[std::size_t(k)] | (1 << bit));
            else
                b[std::size_t(k)] = std::uint8_t(b[std::size_t(k)] & ~(1 << bit));
        }
        if (engine::etc2::modeOf(b.data()) == want) return true;
    }
    // Here `b` still holds the last combination, all free bits set, so callers must drop the
    // block.
    return false;
}

// ---- individual and differential ----------------------------------------------------------

/// The pixels of one half block: flip 0 splits left/right, flip 1 top/bottom.
void halfPixels(int flip, int half, int out[8]) {
    // Pixels come out in ascending order and each half gets exactly eight, which fills `out`.
    int n = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((flip ? y >= 2 : x >= 2) == (half == 1)) out[n++] = y * 4 + x;
}

struct Half {
    int q[3];   ///< quantised base colour (4 or 5 bits a channel)
    int table;  ///< intensity table
    // From bestHalf this is an estimate without clamping, which is never below the true error,
    // since pixels lie within 0-255. From refit it is the clamped error.
    int err;    ///< squared error of the half's pixels
};

/// The squared error of a half with base colour `b8` (8-bit) and table `t`, and its indices.
int halfError(const Block& blk, const int pix[8], const int b8[3], int t, int* idx) {
    const int a = kIntensity[std::size_t(t)][0], l = kIntensity[std::size_t(t)][1];
    // The position in this array is the 2-bit index stored in the block: the high bit gives the
    // sign and the low bit picks the second modifier of the table.
    const int mods[4] = {a, l, -a, -l};
    int total = 0;
    for (int p = 0; p < 8; ++p) {
        const int* c = blk.px[pix[p]];
        int best = std::numeric_limits<int>::max(), bi = 0;
        for (int i = 0; i < 4; ++i) {
            int e = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = clamp255(b8[k] + mods[i]) - c[k];
                e += d * d;
            }
            if (e < best) best = e, bi = i;
        }
        total += best;
        // Only this half's eight entries are written, so one call per half fills a whole block's
        // indices. Callers that need just the error pass null.
        if (idx) idx[pix[p]] = bi;
    }
    return total;
}

/// The best base colour of `bits` a channel and table for one half, searched among the roundings
/// of its mean and then at the nearest level to the mean less the chosen modifiers' mean (the
/// best base for those modifiers). The search leaves clamping out: a modifier m on a pixel at offset d from
/// the base costs |d|^2 - 2 m (d.r + d.g + d.b) + 3 m^2; the chosen mode's true error is measured later.
Half bestHalf(const Block& blk, const int pix[8], int bits) {
    const int levels = (1 << bits) - 1;
    auto expand = [bits](int q) { return bits == 4 ? engine::etc2::extend4(q) : engine::etc2::extend5(q); };
    Half best{{0, 0, 0}, 0, std::numeric_limits<int>::max()};
    int bestMods = 0;  // the sum of the best choice's modifiers over the half
    // `sum`: eight times the colour to search around.
    auto search = [&](const int sum[3], int combos) {
        // The nearest level of each channel, and the other neighbour where it lies between two.
        int near[3], other[3];
        for (int k = 0; k < 3; ++k) {
            // `sum` is eight times a colour, hence the 255 * 8. With 5 bits, a sum of 816 (mean
            // 102) gives 816 * 124 / 2040 = 49 quarter levels: the nearest level is 12, and the
            // remainder 1 makes 13 the other candidate.
            const int scaled = std::clamp(sum[k], 0, 255 * 8) * levels * 4 / (255 * 8);  // quarter levels
            near[k] = std::min(levels, (scaled + 2) / 4);
            const int frac = scaled % 4;
            other[k] = frac == 1 ? near[k] + 1 : (frac == 3 ? near[k] - 1 : near[k]);
            if (frac == 2) other[k] = scaled / 4;
            other[k] = std::clamp(other[k], 0, levels);
        }
        // Bit k of `combo` takes the other neighbour for channel k. Eight combinations cover all
        // roundings; a count of one tests the nearest levels alone.
        for (int combo = 0; combo < combos; ++combo) {
            int q[3], b8[3];
            bool repeat = false;
            for (int k = 0; k < 3; ++k) {
                q[k] = (combo >> k) & 1 ? other[k] : near[k];
                repeat = repeat || ((combo >> k) & 1 && other[k] == near[k]);
                b8[k] = expand(q[k]);
            }
            // A channel whose two candidates are equal would give a colour already tried with that
            // bit clear.
            if (repeat) continue;
            int base = 0, s[8], sign[8];
            for (int p = 0; p < 8; ++p) {
                const int* c = blk.px[pix[p]];
                const int d0 = c[0] - b8[0], d1 = c[1] - b8[1], d2 = c[2] - b8[2];
                base += d0 * d0 + d1 * d1 + d2 * d2;
                // The best modifier has the sign of the summed offset, so only its size is left to
                // choose, and the cost needs just the absolute value.
                sign[p] = d0 + d1 + d2 < 0 ? -1 : 1;
                s[p] = 2 * std::abs(d0 + d1 + d2);
            }
            for (int t = 0; t < 8; ++t) {
                const int a = kIntensity[std::size_t(t)][0], l = kIntensity[std::size_t(t)][1];
                int e = base, mods = 0;
                for (int p = 0; p < 8; ++p) {
                    // The part of the cost that depends on the modifier, m * (3m - s). For an
                    // offset of 10 in each channel, the base is 300 and s is 60; a modifier of 8
                    // adds 8 * (24 - 60) = -288, leaving 12, which is 3 * (10 - 8)^2.
                    const int small = a * (3 * a - s[p]), large = l * (3 * l - s[p]);
                    e += std::min(small, large);
                    mods += sign[p] * (small <= large ? a : l);
                }
                if (e < best.err) best = Half{{q[0], q[1], q[2]}, t, e}, bestMods = mods;
            }
        }
    };
    int sum[3] = {0, 0, 0};
    for (int p = 0; p < 8; ++p)
        for (int k = 0; k < 3; ++k) sum[k] += blk.px[pix[p]][k];
    search(sum, 8);
    if (bestMods != 0) {
        // Both sums run over eight pixels, so they subtract directly. If six pixels chose +8 and
        // two chose -8, the modifiers sum to 32 and the search centre moves down by 4 in each
        // channel. A sum of zero would only repeat the first search.
        const int shifted[3] = {sum[0] - bestMods, sum[1] - bestMods, sum[2] - bestMods};
        search(shifted, 1);
    }
    return best;
}

// With `diff` set, the caller must keep each channel of h1 within -4 to +3 of h0, because the mask
// would silently wrap anything further. The difference is 3-bit two's complement: levels 12 and 11
// pack as (12 << 3) | 7 = 103. As h1's level is itself in 0-31, base plus difference cannot
// overflow, which would select another mode.
Bits packEtc1(const Block& blk, int flip, bool diff, const Half& h0, const Half& h1) {
    Bits b{};
    for (int k = 0; k < 3; ++k) {
        if (diff)
            b[std::size_t(k)] = std::uint8_t((h0.q[k] << 3) | ((h1.q[k] - h0.q[k]) & 7));
        else
            b[std::size_t(k)] = std::uint8_t((h0.q[k] << 4) | h1.q[k]);
    }
    // Tables sit in bits 5-7 and 2-4, the differential flag in bit 1 and the flip in bit 0.
    b[3] = std::uint8_t((h0.table << 5) | (h1.table << 2) | (diff ? 2 : 0) | flip);
    int idx[16] = {};
    for (int half = 0; half < 2; ++half) {
        int pix[8];
        halfPixels(flip, half, pix);
        const Half& h = half ? h1 : h0;
        int b8[3];
        for (int k = 0; k < 3; ++k)
            b8[k] = diff ? engine::etc2::extend5(h.q[k]) : engine::etc2::extend4(h.q[k]);
        // Called for the indices only. They are chosen anew with clamping, so they can differ from
        // the modifiers that bestHalf assumed.
        halfError(blk, pix, b8, h.table, idx);
    }
    putIndices(b, idx);
    return b;
}

/// The best table for a half whose base colour is fixed.
Half refit(const Block& blk, const int pix[8], const int q[3], int bits) {
    // The level is kept as given, and all eight tables are measured with clamping, since the table
    // chosen for the old base may no longer suit the moved one.
    Half best{{q[0], q[1], q[2]}, 0, std::numeric_limits<int>::max()};
    int b8[3];
    for (int k = 0; k < 3; ++k) b8[k] = bits == 4 ? engine::etc2::extend4(q[k]) : engine::etc2::extend5(q[k]);
    for (int t = 0; t < 8; ++t) {
        const int e = halfError(blk, pix, b8, t, nullptr);
        if (e < best.err) best.table = t, best.err = e;
    }
    return best;
}

// For each flip, the halves are first searched at 5 bits. A differential block is always built, if
// need be with bases pulled together, so after this call `best` holds a real block whenever
// `bestErr` came in at the maximum.
void tryEtc1(const Block& blk, Bits& best, int& bestErr) {
    for (int flip = 0; flip < 2; ++flip) {
        int pix[2][8];
        halfPixels(flip, 0, pix[0]);
        halfPixels(flip, 1, pix[1]);
        Half d[2] = {bestHalf(blk, pix[0], 5), bestHalf(blk, pix[1], 5)};
        bool fits = true;
        // A 3-bit signed difference spans -4 to 3, and all three channels must fit at once.
        for (int k = 0; k < 3; ++k) fits = fits && d[1].q[k] - d[0].q[k] >= -4 && d[1].q[k] - d[0].q[k] <= 3;
        if (!fits) {
            // Halves too far apart for a difference: the individual mode's coarser colours may do.
            const Half ind[2] = {bestHalf(blk, pix[0], 4), bestHalf(blk, pix[1], 4)};
            const Bits individual = packEtc1(blk, flip, false, ind[0], ind[1]);
            if (const int e = colourError(blk, individual); e < bestErr) best = individual, bestErr = e;
            // Pull the second half's base within reach of the first's, and the first's towards
            // the second's, keeping whichever costs less.
            Half a0 = d[0], a1 = d[1], b0 = d[0], b1 = d[1];
            for (int k = 0; k < 3; ++k) {
                // With bases 20 and 10, the second moves to 16 or the first to 14; both give a
                // difference of -4. The reach of the first is mirrored, -3 to +4, because the
                // stored difference is second minus first. The results lie between the two old
                // levels, so they stay in range.
                a1.q[k] = std::clamp(d[1].q[k], d[0].q[k] - 4, d[0].q[k] + 3);
                b0.q[k] = std::clamp(d[0].q[k], d[1].q[k] - 3, d[1].q[k] + 4);
            }
            a1 = refit(blk, pix[1], a1.q, 5);
            b0 = refit(blk, pix[0], b0.q, 5);
            if (a0.err + a1.err <= b0.err + b1.err)
                d[0] = a0, d[1] = a1;
            else
                d[0] = b0, d[1] = b1;
        }
        const Bits differential = packEtc1(blk, flip, true, d[0], d[1]);
        if (const int e = colourError(blk, differential); e < bestErr) best = differential, bestErr = e;
    }
}

// ---- planar -------------------------------------------------------------------------------

void tryPlanar(const Block& blk, Bits& best, int& bestErr) {
    int o[3], h[3], v[3];
    for (int k = 0; k < 3; ++k) {
        float mean = 0, sx = 0, sy = 0;
        for (int i = 0; i < 16; ++i) mean += float(blk.px[i][k]) / 16.0f;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const float d = float(blk.px[y * 4 + x][k]) - mean;
                sx += (float(x) - 1.5f) * d;
                sy += (float(y) - 1.5f) * d;
            }
        // A least-squares plane. The centred coordinates are -1.5, -0.5, 0.5 and 1.5, whose
        // squares sum to 5 per row and to 20 over the four rows, so dividing by 20 gives the slope
        // per pixel.
        const float bx = sx / 20.0f, by = sy / 20.0f;
        const float fo = mean - 1.5f * bx - 1.5f * by;
        // The format stores the colour at pixel (0, 0) and at x = 4 and y = 4, one step beyond the
        // block, hence four slopes from the origin.
        const float fh = fo + 4.0f * bx, fv = fo + 4.0f * by;
        // Green gets 7 bits, red and blue 6.
        const int bits = k == 1 ? 7 : 6, levels = (1 << bits) - 1;
        auto expand = [bits](int q) {
            return bits == 7 ? engine::etc2::extend7(q) : engine::etc2::extend6(q);
        };
        // Stops one short of the top level so that the +1 tried below stays valid: 255 gives level
        // 63, held to 62, and the upper rounding reaches 63 again.
        auto lower = [levels](float f) {
            return std::clamp(int(std::floor(std::clamp(f, 0.0f, 255.0f) * float(levels) / 255.0f)), 0,
                              levels - 1);
        };
        const int lo[3] = {lower(fo), lower(fh), lower(fv)};
        int bestE = std::numeric_limits<int>::max();
        // Each channel is independent: pick the rounding of its three values that fits it best.
        for (int combo = 0; combo < 8; ++combo) {
            const int qo = lo[0] + (combo & 1), qh = lo[1] + ((combo >> 1) & 1),
                      qv = lo[2] + ((combo >> 2) & 1);
            const int eo = expand(qo), eh = expand(qh), ev = expand(qv);
            int e = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // The decoder's interpolation with its rounding, so the fit is judged on final
                    // values. With 100 at the origin and 120 at x = 4, pixel x = 1 gives (20 + 400
                    // + 2) >> 2 = 105.
                    const int c = clamp255((x * (eh - eo) + y * (ev - eo) + 4 * eo + 2) >> 2);
                    const int d = c - blk.px[y * 4 + x][k];
                    e += d * d;
                }
            if (e < bestE) bestE = e, o[k] = qo, h[k] = qh, v[k] = qv;
        }
    }
    Bits b{};
    // The fields are split around the bits that settle fills in below. The constant 2 in byte 3 is
    // the differential flag; without it the block would read as individual.
    b[0] = std::uint8_t((o[0] << 1) | (o[1] >> 6));
    b[1] = std::uint8_t(((o[1] & 63) << 1) | (o[2] >> 5));
    b[2] = std::uint8_t((((o[2] >> 3) & 3) << 3) | ((o[2] >> 1) & 3));
    b[3] = std::uint8_t(((o[2] & 1) << 7) | ((h[0] >> 1) << 2) | 2 | (h[0] & 1));
    b[4] = std::uint8_t((h[1] << 1) | (h[2] >> 5));
    b[5] = std::uint8_t(((h[2] & 31) << 3) | (v[0] >> 3));
    b[6] = std::uint8_t(((v[0] & 7) << 5) | (v[1] >> 2));
    b[7] = std::uint8_t(((v[1] & 3) << 6) | v[2]);
    if (!settle(b, {0x80, 0x80, 0xE4}, Mode::Planar)) return;
    const int e = colourError(blk, b);
    if (e < bestErr) best = b, bestErr = e;
}

// ---- T and H ------------------------------------------------------------------------------

/// Splits the block's pixels into two groups of similar colour; their 4-bit mean colours.
void twoColours(const Block& blk, int q[2][3]) {
    float c[2][3];
    // The darkest and lightest pixels seed the groups, with weights 2, 4 and 1 as a rough
    // brightness in whole numbers.
    int lo = 0, hi = 0;
    auto luma = [&](int i) { return blk.px[i][0] * 2 + blk.px[i][1] * 4 + blk.px[i][2]; };
    for (int i = 1; i < 16; ++i) {
        if (luma(i) < luma(lo)) lo = i;
        if (luma(i) > luma(hi)) hi = i;
    }
    for (int k = 0; k < 3; ++k) c[0][k] = float(blk.px[lo][k]), c[1][k] = float(blk.px[hi][k]);
    // Three rounds of assigning pixels to the nearer colour and averaging. Ties go to group 0, so
    // a block of one colour leaves group 1 empty.
    for (int iter = 0; iter < 3; ++iter) {
        float sum[2][3] = {}, n[2] = {};
        for (int i = 0; i < 16; ++i) {
            float d[2] = {};
            for (int g = 0; g < 2; ++g)
                for (int k = 0; k < 3; ++k)
                    d[g] += (float(blk.px[i][k]) - c[g][k]) * (float(blk.px[i][k]) - c[g][k]);
            const int g = d[1] < d[0] ? 1 : 0;
            n[g] += 1;
            for (int k = 0; k < 3; ++k) sum[g][k] += float(blk.px[i][k]);
        }
        // An empty group keeps its previous colour, which also avoids dividing by zero.
        for (int g = 0; g < 2; ++g)
            if (n[g] > 0)
                for (int k = 0; k < 3; ++k) c[g][k] = sum[g][k] / n[g];
    }
    // One 4-bit level is 17 steps of 255, so a mean of 100 is 5.88 levels and rounds to 6, which
    // expands to 102.
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k) q[g][k] = std::clamp(int(std::lround(c[g][k] * 15.0f / 255.0f)), 0, 15);
}

/// Each pixel's nearest of four paint colours; the total squared error, or `limit` as soon as
/// the total reaches it.
int pickPaint(const Block& blk, const int paint[4][3], int idx[16], int limit) {
    // Callers pass colours with the distance already added or subtracted, which may lie outside
    // 0-255.
    int c[4][3];
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 3; ++k) c[p][k] = clamp255(paint[p][k]);
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        int best = std::numeric_limits<int>::max(), bi = 0;
        for (int p = 0; p < 4; ++p) {
            const int d0 = c[p][0] - blk.px[i][0], d1 = c[p][1] - blk.px[i][1], d2 = c[p][2] - blk.px[i][2];
            const int e = d0 * d0 + d1 * d1 + d2 * d2;
            if (e < best) best = e, bi = p;
        }
        total += best;
        idx[i] = bi;
        // On this exit the remaining entries of `idx` are unset, so a result equal to `limit` must
        // not be packed.
        if (total >= limit) return limit;
    }
    return total;
}

void tryT(const Block& blk, const int q[2][3], Bits& best, int& bestErr) {
    // T has one plain colour and one with a distance either side of it, so each group takes a turn
    // as the plain one.
    for (int single = 0; single < 2; ++single) {
        const int* c1 = q[single];
        const int* c2 = q[1 - single];
        for (int di = 0; di < 8; ++di) {
            const int d = kDistance[std::size_t(di)];
            int paint[4][3];
            for (int k = 0; k < 3; ++k) {
                const int b2 = engine::etc2::extend4(c2[k]);
                paint[0][k] = engine::etc2::extend4(c1[k]);
                paint[1][k] = b2 + d;
                paint[2][k] = b2;
                paint[3][k] = b2 - d;
            }
            int idx[16];
            // The best error so far is the limit, so a losing candidate stops early.
            const int e = pickPaint(blk, paint, idx, bestErr);
            if (e >= bestErr) continue;
            Bits b{};
            // Red is split to leave bit 2 and bits 5-7 free for the mode: 13 (binary 1101) becomes
            // (3 << 3) | 1 = 25.
            b[0] = std::uint8_t(((c1[0] >> 2) << 3) | (c1[0] & 3));
            b[1] = std::uint8_t((c1[1] << 4) | c1[2]);
            b[2] = std::uint8_t((c2[0] << 4) | c2[1]);
            // The distance index is split around the differential flag, its upper two bits in bits
            // 2-3 and its lowest in bit 0.
            b[3] = std::uint8_t((c2[2] << 4) | ((di >> 1) << 2) | 2 | (di & 1));
            putIndices(b, idx);
            if (!settle(b, {0xE4, 0, 0}, Mode::T)) continue;
            best = b, bestErr = e;
        }
    }
}

void tryH(const Block& blk, const int q[2][3], Bits& best, int& bestErr) {
    // Joins the three 4-bit channels into one 12-bit number, the ordering that carries the hidden
    // bit.
    auto value = [](const int* c) { return (c[0] << 8) | (c[1] << 4) | c[2]; };
    for (int di = 0; di < 8; ++di) {
        // The distance's lowest bit is the order of the two colours.
        const int* c1 = q[0];
        const int* c2 = q[1];
        // An odd index needs the first colour to be the greater or equal one, an even index the
        // smaller. Only the pointers are swapped, so `q` is unchanged for the next distance.
        if ((value(c1) >= value(c2)) != bool(di & 1)) std::swap(c1, c2);
        if ((value(c1) >= value(c2)) != bool(di & 1)) continue;  // equal colours: odd distances only
        const int d = kDistance[std::size_t(di)];
        int paint[4][3];
        for (int k = 0; k < 3; ++k) {
            const int b1 = engine::etc2::extend4(c1[k]), b2 = engine::etc2::extend4(c2[k]);
            paint[0][k] = b1 + d, paint[1][k] = b1 - d, paint[2][k] = b2 + d, paint[3][k] = b2 - d;
        }
        int idx[16];
        const int e = pickPaint(blk, paint, idx, bestErr);
        if (e >= bestErr) continue;
        Bits b{};
        b[0] = std::uint8_t((c1[0] << 3) | (c1[1] >> 1));
        b[1] = std::uint8_t(((c1[1] & 1) << 4) | ((c1[2] >> 3) << 3) | ((c1[2] >> 1) & 3));
        b[2] = std::uint8_t(((c1[2] & 1) << 7) | (c2[0] << 3) | (c2[1] >> 1));
        // Only the upper two bits of the distance index are stored. Index 5 sets bit 2, clears bit
        // 0, and leaves its final 1 to the colour order.
        b[3] = std::uint8_t(((c2[1] & 1) << 7) | (c2[2] << 3) | (((di >> 2) & 1) << 2) | 2 | ((di >> 1) & 1));
        putIndices(b, idx);
        if (!settle(b, {0x80, 0xE4, 0}, Mode::H)) continue;
        best = b, bestErr = e;
    }
}

Bits encodeColour(const Block& blk) {
    Bits best{};
    int bestErr = std::numeric_limits<int>::max();
    tryEtc1(blk, best, bestErr);
    if (bestErr == 0) return best;
    tryPlanar(blk, best, bestErr);
    // Two clusters of colour (edges, stripes, panes) are what T and H are for; a block the
    // other modes already fit closely is left as it is.
    if (bestErr > 16 * 3 * 4) {
        int q[2][3];
        twoColours(blk, q);
        tryT(blk, q, best, bestErr);
        tryH(blk, q, best, bestErr);
    }
    return best;
}

// ---- EAC alpha ----------------------------------------------------------------------------

Bits encodeAlpha(const Block& blk) {
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) lo = std::min(lo, blk.px[i][3]), hi = std::max(hi, blk.px[i][3]);
    Bits best{};
    std::uint64_t bestBits = 0;
    // The multiplier and table set here are what the single-value case writes out; the search
    // below replaces them.
    int bestErr = std::numeric_limits<int>::max(), bestBase = 0, bestMul = 1, bestTable = 13;
    if (lo == hi) {
        // One value: table 13 holds a zero modifier.
        bestBase = lo, bestErr = 0;
        for (int i = 0; i < 16; ++i) bestBits = (bestBits << 3) | 4u;
    } else {
        for (int t = 0; t < 16 && bestErr > 0; ++t) {
            const auto& tab = kAlpha[std::size_t(t)];
            const int mn = *std::min_element(tab.begin(), tab.end());
            const int mx = *std::max_element(tab.begin(), tab.end());
            // Scales the table's span to the block's. For alpha 10 to 130 and a table from -15 to
            // 14, 120 / 29 rounds to 4, and the base that puts the lowest modifier on 10 is 10 +
            // 15 * 4 = 70. Nearby multipliers and bases are tried as well, because rounding and
            // clamping can shift the best choice.
            const int m0 = std::clamp(int(std::lround(float(hi - lo) / float(mx - mn))), 1, 15);
            for (int m = std::max(1, m0 - 1); m <= std::min(15, m0 + 1); ++m) {
                const int b0 = std::clamp(int(std::lround(float(lo) - float(mn * m))), 0, 255);
                for (int base = std::max(0, b0 - 2); base <= std::min(255, b0 + 2); ++base) {
                    int e = 0;
                    std::uint64_t bits = 0;
                    // Columns run outermost because the format stores pixels down the columns, the
                    // first in the highest of the 48 bits.
                    for (int x = 0; x < 4; ++x)
                        for (int y = 0; y < 4; ++y) {
                            const int a = blk.px[y * 4 + x][3];
                            int be = std::numeric_limits<int>::max(), bi = 0;
                            for (int i = 0; i < 8; ++i) {
                                const int d = clamp255(base + tab[std::size_t(i)] * m) - a;
                                if (d * d < be) be = d * d, bi = i;
                            }
                            e += be;
                            bits = (bits << 3) | std::uint64_t(bi);
                        }
                    if (e < bestErr)
                        bestErr = e, bestBits = bits, bestBase = base, bestMul = m, bestTable = t;
                }
            }
        }
    }
    best[0] = std::uint8_t(bestBase);
    best[1] = std::uint8_t((bestMul << 4) | bestTable);
    // Index bits go out highest byte first: the shifts run from 40 down to 0.
    for (int i = 0; i < 6; ++i) best[std::size_t(2 + i)] = std::uint8_t(bestBits >> (40 - 8 * i));
    return best;
}

}  // namespace

std::vector<std::uint8_t> encodeEtc2(engine::etc2::Format format, int width, int height,
                                     const std::uint8_t* rgba) {
    // Rounds up, so a width of 5 makes two blocks; the second repeats column 4 in all its columns.
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    const bool alpha = format == engine::etc2::Format::Rgba8;
    std::vector<std::uint8_t> out;
    out.reserve(engine::etc2::levelBytes(format, width, height));
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            Block blk{};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // A partial block repeats its last row and column.
                    const int sx = std::min(bx * 4 + x, width - 1), sy = std::min(by * 4 + y, height - 1);
                    // Rows are taken as tightly packed, so `rgba` must hold width * height * 4
                    // bytes.
                    const std::uint8_t* p =
                        rgba + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
                    for (int k = 0; k < 4; ++k) blk.px[y * 4 + x][k] = p[k];
                }
            if (alpha) {
                const Bits a = encodeAlpha(blk);
                out.insert(out.end(), a.begin(), a.end());
            }
            const Bits c = encodeColour(blk);
            out.insert(out.end(), c.begin(), c.end());
        }
    return out;
}

engine::CompressedImage encodeWithMips(Rgba8Level top) {
    // Alpha is the fourth byte of each pixel. The scan must come before the move below, which
    // gives the pixels away, and its answer sets the format for all levels.
    bool opaque = true;
    for (std::size_t i = 3; i < top.pixels.size() && opaque; i += 4) opaque = top.pixels[i] == 255;
    engine::CompressedImage out;
    out.format = opaque ? engine::etc2::Format::Rgb8 : engine::etc2::Format::Rgba8;
    for (const Rgba8Level& l : mipChain(std::move(top)))
        out.levels.push_back({l.width, l.height, encodeEtc2(out.format, l.width, l.height, l.pixels.data())});
    return out;
}

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, bool alpha) {
    // Differing sizes or empty input give 0 rather than an error.
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!alpha && i % 4 == 3) continue;
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++n;
    }
    // Equal pictures leave here, before the division by a zero error. A difference of 1 in each
    // counted byte would give about 48.13 dB.
    if (sum == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

}  // namespace textures
