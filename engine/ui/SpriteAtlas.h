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

namespace engine::ui {

/// A sprite by name, e.g. "gun_icon"; names are unique across every atlas of the game.
using SpriteRef = AssetRef<"sprite">;
/// An atlas by name, e.g. "ui" (the document "sprites/ui").
using AtlasRef = AssetRef<"atlas">;

/// One picture inside an atlas.
struct SpriteFrame {
    std::string name;
    Vec4 rect{0.f};  ///< x, y, width, height in pixels from the image's top-left corner
    /// Nine-slice insets in pixels: left, top, right, bottom. All zero: not stretchable.
    std::array<float, 4> border{0.f, 0.f, 0.f, 0.f};
    Vec2 size() const { return {rect.z, rect.w}; }
};

/// The description of a sprite atlas, as the content generator writes it beside its PNG:
/// {"image": "ui.png", "width": W, "height": H,
///  "sprites": {"gun_icon": {"rect": [x, y, w, h]}, "panel": {"rect": [...], "border": [l, t, r, b]}}}
/// Rectangles are in pixels from the image's top-left corner.
class SpriteAtlas {
public:
    static Result<std::shared_ptr<const SpriteAtlas>> fromJson(const nlohmann::json& j,
                                                               const std::string& source);

    const std::string& name() const { return name_; }
    /// The image's file name, beside the document.
    const std::string& imageFile() const { return image_; }
    Vec2 imageSize() const { return size_; }
    const SpriteFrame* find(std::string_view sprite) const;
    const std::map<std::string, SpriteFrame, std::less<>>& frames() const { return frames_; }

private:
    std::string name_;
    std::string image_;
    Vec2 size_{0.f};
    std::map<std::string, SpriteFrame, std::less<>> frames_;
};

}  // namespace engine::ui
