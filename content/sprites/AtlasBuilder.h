#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sprites/Raster.h"

namespace sprites {

/// Collects named pictures and packs them into one atlas picture with its description.
class AtlasBuilder {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<Raster> picture;
        std::array<int, 4> border{0, 0, 0, 0};  ///< nine-slice insets left, top, right, bottom
        int x = 0, y = 0;                       ///< top-left corner in the atlas, once packed
    };

    /// Adds a picture; a name given twice is a programming error and throws.
    void add(std::string name, std::unique_ptr<Raster> picture, std::array<int, 4> border = {0, 0, 0, 0});
    /// Packs every picture into rows, tallest first; the atlas is `width` pixels wide and as
    /// tall as needed, rounded up to a power of two.
    void pack(int width = 1024, int padding = 2);

    const Raster& atlas() const { return *atlas_; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// {"image", "width", "height", "sprites": {name: {"rect": [x, y, w, h], "border": [l, t, r, b]}}};
    /// rectangles in pixels from the image's top-left corner, `imageFile` the PNG beside it.
    nlohmann::json description(const std::string& imageFile) const;

private:
    std::vector<Entry> entries_;
    std::unique_ptr<Raster> atlas_;
};

}  // namespace sprites
