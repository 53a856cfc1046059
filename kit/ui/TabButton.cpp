/*
 * Selects a tab when it is clicked. Set first has the TabManager hide its pages and reset its
 * tabs, then shows this tab's page and active picture; in the other order HideContent would undo
 * the selection.
 */
#include "kit/ui/TabButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/ui/TabManager.h"

void TabButton::awake() {
    // Looked up once, on creation. Without a manager the tab still shows its page, but Set hides
    // no other.
    _tabManager.reset(gameObject().getComponentInParent<TabManager>());
}

void TabButton::onPointerClick(const engine::ui::PointerEventData&) {
    Set();
}

void TabButton::Set() {
    if (TabManager* bar = _tabManager.get()) bar->HideContent();
    if (engine::GameObject* page = TabContent.get()) page->setActive(true);
    if (engine::ui::Image* image = TabImage.get()) image->setSprite(TabActiveSprite);
}

// Changes only the picture; the pages are hidden by TabManager::HideContent.
void TabButton::DeActiveTab() {
    if (engine::ui::Image* image = TabImage.get()) image->setSprite(TabDeActiveSprite);
}

void TabButton::Register(engine::TypeRegistry& r) {
    r.add<TabButton>()
        .field("TabImage", &TabButton::TabImage)
        .field("TabActiveSprite", &TabButton::TabActiveSprite)
        .field("TabDeActiveSprite", &TabButton::TabDeActiveSprite)
        .field("TabContent", &TabButton::TabContent)
        .handler("Set", &TabButton::Set)
        .handler("DeActiveTab", &TabButton::DeActiveTab);
}
