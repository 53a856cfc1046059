/*
 * Builds an immutable atlas from its JSON description and looks up sprites in it by name. Loading
 * checks each field before use and stops at the first problem, so a caller gets either a complete
 * atlas or one message naming the source and the field. Frames are kept in an ordered map that is
 * not changed after loading.
 */
#include "engine/ui/SpriteAtlas.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::ui {

Result<std::shared_ptr<const SpriteAtlas>> SpriteAtlas::fromJson(const nlohmann::json& j,
                                                                 const std::string& source) {
    using R = Result<std::shared_ptr<const SpriteAtlas>>;
    auto fail = [&](const std::string& field, const std::string& what) {
        return R::failure(fmt::format("{}: {}: {}", source, field, what));
    };
    // The type test comes first because get<double>() throws on a value that is not a number.
    auto positive = [](const nlohmann::json& v) { return v.is_number() && v.get<double>() > 0.0; };
    if (!j.is_object()) return fail("atlas", "expected an object");
    auto a = std::make_shared<SpriteAtlas>();
    a->name_ = source;
    // contains() must precede the subscript: on a const JSON object, operator[] with a missing key
    // is undefined behaviour.
    if (!j.contains("image") || !j["image"].is_string())
        return fail("image", "expected the image's resource path");
    a->image_ = j["image"].get<std::string>();
    if (!j.contains("width") || !positive(j["width"])) return fail("width", "expected the image width");
    if (!j.contains("height") || !positive(j["height"])) return fail("height", "expected the image height");
    a->size_ = Vec2(j["width"].get<float>(), j["height"].get<float>());
    if (!j.contains("sprites") || !j["sprites"].is_object())
        return fail("sprites", "expected an object of sprites");
    for (const auto& [name, s] : j["sprites"].items()) {
        std::string at = "sprites." + name;
        SpriteFrame f;
        f.name = name;
        const auto* rect = s.is_object() && s.contains("rect") ? &s["rect"] : nullptr;
        if (!rect || !rect->is_array() || rect->size() != 4)
            return fail(at + ".rect", "expected [x, y, width, height]");
        for (int i = 0; i < 4; ++i) {
            if (!(*rect)[i].is_number()) return fail(at + ".rect", "expected [x, y, width, height]");
            f.rect[i] = (*rect)[i].get<float>();
        }
        // Touching the image's edge is allowed: in a 256 pixel wide image, x 192 with width 64
        // passes, while x 200 with width 64 ends at 264 and fails.
        if (f.rect.x < 0 || f.rect.y < 0 || f.rect.z <= 0 || f.rect.w <= 0 ||
            f.rect.x + f.rect.z > a->size_.x || f.rect.y + f.rect.w > a->size_.y)
            return fail(at + ".rect", "the rectangle is not inside the image");
        if (s.contains("border")) {
            const auto& b = s["border"];
            if (!b.is_array() || b.size() != 4)
                return fail(at + ".border", "expected [left, top, right, bottom]");
            for (int i = 0; i < 4; ++i) {
                if (!b[i].is_number() || b[i].get<float>() < 0.f)
                    return fail(at + ".border", "expected [left, top, right, bottom]");
                f.border[i] = b[i].get<float>();
            }
            // Borders may meet but not overlap: 32 + 32 on a 64 pixel wide sprite passes and
            // leaves a centre of no width.
            if (f.border[0] + f.border[2] > f.rect.z || f.border[1] + f.border[3] > f.rect.w)
                return fail(at + ".border", "the borders are wider than the sprite");
        }
        a->frames_.emplace(name, std::move(f));
    }
    return R(std::shared_ptr<const SpriteAtlas>(std::move(a)));
}

const SpriteFrame* SpriteAtlas::find(std::string_view sprite) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a
    // std::string. The pointer returned below is valid only while the atlas lives.
    auto it = frames_.find(sprite);
    return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace engine::ui
