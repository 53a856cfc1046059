#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace engine {

/// The sprites of every atlas in a folder, by sprite name. An atlas is a PNG with a JSON
/// document beside it of the same base name:
///
///     {"image": "icons.png",
///      "sprites": {"gun_icon": {"rect": [x, y, w, h]},
///                  "panel": {"rect": [x, y, w, h], "border": [left, top, right, bottom]}}}
///
/// Rectangles are in image pixels from the top-left corner; "border" (optional) makes the
/// sprite nine-sliced. "image" may be left out when the PNG has the document's base name.
/// Loading decodes the images into memory only; no GL is needed until a sprite is drawn.
class SpriteLibrary {
public:
    /// The file in a sprite folder that names its atlases, one base name a line.
    static constexpr const char* kIndexFile = "index.txt";
    /// The names in an index file's text, in its order; blank lines are skipped.
    static std::vector<std::string> indexNames(std::string_view text);

    /// Loads every atlas named in `folder`'s index (no index is an empty library). Fails on a
    /// broken document, a missing image, a rectangle outside its image, or a sprite name that two
    /// atlases both define, naming the file and the sprite.
    Status loadFolder(const std::string& folder);
    /// Loads one atlas document.
    Status loadAtlas(const std::string& jsonPath);

    /// nullptr when there is no sprite of that name.
    const Sprite* find(const std::string& name) const;
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::string> origin_;  // sprite name -> atlas file
};

}  // namespace engine
