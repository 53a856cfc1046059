#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

/// A sprite by "atlas/name", e.g. "ui/gun_icon".
using SpriteRef = AssetRef<"sprite">;
/// An atlas by name, e.g. "ui" (the resource "sprites/ui").
using AtlasRef = AssetRef<"atlas">;

/// The sprite `name` of an atlas.
SpriteRef atlasSprite(const AtlasRef& atlas, std::string_view name);

/// One picture inside an atlas.
struct SpriteFrame {
    std::string name;
    Vec4 rect{0.f};  ///< x, y, width, height in pixels from the image's top-left corner
    Vec4 uv{0.f};    ///< u0, v0, u1, v1 with v measured from the top, as the image is stored
    /// Nine-slice insets in pixels: left, bottom, right, top. All zero: not stretchable.
    std::array<float, 4> border{0.f, 0.f, 0.f, 0.f};
    Vec2 size() const { return {rect.z, rect.w}; }
    bool sliced() const { return border[0] + border[1] + border[2] + border[3] > 0.f; }
};

/// The description of a sprite atlas written by the content generator: the image (a resource
/// path, its file a PNG) and the named pictures in it.
class SpriteAtlas {
public:
    static Result<std::shared_ptr<const SpriteAtlas>> fromJson(const nlohmann::json& j,
                                                               const std::string& source);

    const std::string& name() const { return name_; }
    const std::string& imagePath() const { return image_; }
    Vec2 imageSize() const { return size_; }
    const SpriteFrame* find(std::string_view sprite) const;
    const std::map<std::string, SpriteFrame, std::less<>>& frames() const { return frames_; }

private:
    std::string name_;
    std::string image_;
    Vec2 size_{0.f};
    std::map<std::string, SpriteFrame, std::less<>> frames_;
};

}  // namespace engine
