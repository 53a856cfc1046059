#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class TabManager;

/// One tab of a tab bar: clicking it shows its page alone and gives it the active picture.
class TabButton : public engine::Component, public engine::ui::PointerClickHandler {
public:
    NR_COMPONENT(TabButton);

    engine::Ref<engine::ui::Image> TabImage;
    engine::ui::SpriteRef TabActiveSprite;
    engine::ui::SpriteRef TabDeActiveSprite;
    /// The page this tab shows.
    engine::Ref<engine::GameObject> TabContent;
    /// The bar this tab belongs to: the manager on its own object or its nearest ancestor's.
    engine::Ref<TabManager> _tabManager;

    void awake() override;
    void onPointerClick(const engine::ui::PointerEventData& e) override;
    /// Selects this tab: hides every page of the bar, then shows this one.
    void Set();
    void DeActiveTab();

    static void Register(engine::TypeRegistry& r);
};
