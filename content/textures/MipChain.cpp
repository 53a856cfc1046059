/*
 * Builds the smaller levels of a picture by repeated halving, each computed from the one before
 * it, until both sides are 1.
 */
#include "content/textures/MipChain.h"

#include <algorithm>

namespace textures {

std::vector<Rgba8Level> mipChain(Rgba8Level top) {
    std::vector<Rgba8Level> chain;
    chain.push_back(std::move(top));
    while (chain.back().width > 1 || chain.back().height > 1) {
        // This reference points into the chain, so the new level is pushed only once it is filled;
        // growing the vector may move its elements.
        const Rgba8Level& up = chain.back();
        Rgba8Level down{std::max(1, up.width / 2), std::max(1, up.height / 2), {}};
        down.pixels.resize(std::size_t(down.width) * std::size_t(down.height) * 4);
        auto at = [&up](int x, int y, int k) {
            // Matters once one side has reached 1: for 4x1, row 1 reads row 0 again.
            x = std::min(x, up.width - 1), y = std::min(y, up.height - 1);
            return int(
                up.pixels[(std::size_t(y) * std::size_t(up.width) + std::size_t(x)) * 4 + std::size_t(k)]);
        };
        for (int y = 0; y < down.height; ++y)
            for (int x = 0; x < down.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int sum = at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                                    at(2 * x + 1, 2 * y + 1, k);
                    // Adding 2 rounds to nearest: a sum of 2 gives 1, and 1020 gives 255.
                    down.pixels[(std::size_t(y) * std::size_t(down.width) + std::size_t(x)) * 4 +
                                std::size_t(k)] = std::uint8_t((sum + 2) / 4);
                }
        chain.push_back(std::move(down));
    }
    return chain;
}

}  // namespace textures
