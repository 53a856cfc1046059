#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// A medal picture chosen by number from its sprite list.
class MapMedalSlot : public Brasko::MonoBase {
public:
    NR_COMPONENT(MapMedalSlot);

    engine::Ref<engine::ui::Image> Icon;
    std::vector<engine::ui::SpriteRef> SpriteList;

    /// Shows the sprite at position `medal` of the list; a number outside it changes nothing.
    void Config(int medal);

    static void Register(engine::TypeRegistry& r);
};
