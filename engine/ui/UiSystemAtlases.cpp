/*
 * Resolves sprite names to frames through two caches: atlases_ holds each atlas loaded so far, and
 * sprites_ maps names to frames inside them. The first sprite() call loads the atlases named in
 * the index file; atlas() can be called before that and shares its cache with the indexing.
 */
#include "engine/ui/UiSystem.h"

// The atlas cache: sprite atlases loaded once, and the index of every sprite by name.

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"

namespace engine::ui {

Result<std::shared_ptr<const SpriteAtlas>> UiSystem::atlas(std::string_view name) {
    using R = Result<std::shared_ptr<const SpriteAtlas>>;
    if (auto it = atlases_.find(name); it != atlases_.end()) return R(it->second);
    std::string path = "sprites/" + std::string(name);
    auto doc = world->resources().loadJson(path);
    if (!doc) return R::failure(doc.error());
    auto a = SpriteAtlas::fromJson(*doc.value(), path);
    // A document that loads but does not parse as an atlas is passed back as the error and not
    // cached.
    if (!a) return a;
    atlases_.emplace(std::string(name), a.value());
    return a;
}

void UiSystem::indexSprites() {
    spritesIndexed_ = true;
    auto index = world->resources().loadText(std::string("sprites/") + SpriteLibrary::kIndexFile);
    for (const std::string& n : SpriteLibrary::indexNames(index.value_or(""))) {
        auto a = atlas(n);
        if (!a) {
            // One broken atlas costs only its own sprites; the rest are still indexed.
            log::error("[Ui] {}", a.error());
            continue;
        }
        for (const auto& [name, frame] : a.value()->frames()) sprites_.emplace(name, &frame);
    }
}

const SpriteFrame* UiSystem::sprite(std::string_view name) {
    if (!spritesIndexed_) indexSprites();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

bool UiSystem::atlasHas(const AtlasRef& atlasRef, std::string_view spriteName) {
    // An atlas that cannot be loaded counts as not having the sprite.
    auto a = atlas(atlasRef.name);
    return a && a.value()->find(spriteName) != nullptr;
}

}  // namespace engine::ui
