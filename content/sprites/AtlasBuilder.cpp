/*
 * Collects named pictures, packs them into one image and describes the result as JSON. add takes
 * ownership of each picture, pack places them in rows and draws the atlas, and description reports
 * the positions pack stored, so it must come after pack.
 */
#include "content/sprites/AtlasBuilder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace sprites {

void AtlasBuilder::add(std::string name, std::unique_ptr<Raster> picture, std::array<int, 4> border) {
    // The name is the key in the JSON, where a duplicate would overwrite the earlier sprite.
    for (const Entry& e : entries_)
        if (e.name == name) throw std::logic_error("sprite drawn twice: " + name);
    entries_.push_back(Entry{std::move(name), std::move(picture), border});
}

void AtlasBuilder::pack(int width, int padding) {
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, so that each row holds sprites of similar height and wastes little space.
    // Only indices are sorted, and the stable sort keeps equal heights in the order added, so the
    // layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].picture->height() > entries_[b].picture->height();
    });
    int x = padding, y = padding, rowHeight = 0;
    for (size_t i : order) {
        Entry& e = entries_[i];
        int w = e.picture->width(), h = e.picture->height();
        if (w + 2 * padding > width) throw std::logic_error("sprite wider than the atlas: " + e.name);
        // With width 256 and padding 2, three sprites 100 wide start at 2, 104 and 206; the third
        // would need 308, so it opens a new row.
        if (x + w + padding > width) {
            x = padding;
            y += rowHeight + padding;
            rowHeight = 0;
        }
        e.x = x;
        e.y = y;
        x += w + padding;
        rowHeight = std::max(rowHeight, h + padding);
    }
    // As tall as the rows need, to a whole number of 4-pixel blocks: every GLES 3 device samples a
    // texture of any size, and the rows end well short of the next power of two.
    const int height = (y + rowHeight + 3) / 4 * 4;
    atlas_ = std::make_unique<Raster>(width, height, static_cast<float>(width));
    for (const Entry& e : entries_) {
        atlas_->blit(*e.picture, e.x, e.y);
        // Half the padding each, so that two neighbours in a row share the gap between them.
        atlas_->extrude(e.x, e.y, e.picture->width(), e.picture->height(), padding / 2);
    }
}

nlohmann::json AtlasBuilder::description(const std::string& imageFile) const {
    nlohmann::json sprites = nlohmann::json::object();
    for (const Entry& e : entries_) {
        nlohmann::json s;
        s["rect"] = {e.x, e.y, e.picture->width(), e.picture->height()};
        // Left out when all four values are zero, so a reader must take a missing border as none.
        if (e.border != std::array<int, 4>{0, 0, 0, 0}) s["border"] = e.border;
        sprites[e.name] = s;
    }
    return {
        {"image", imageFile}, {"width", atlas_->width()}, {"height", atlas_->height()}, {"sprites", sprites}};
}

}  // namespace sprites
