/*
 * Switches a tab bar by hiding its pages, resetting its tabs and then calling Set on the chosen
 * one.
 */
#include "kit/ui/TabManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void TabManager::HideContent() {
    for (const auto& page : ContentList)
        if (engine::GameObject* o = page.get()) o->setActive(false);
    for (const auto& tab : TabButtonList)
        if (TabButton* b = tab.get()) b->DeActiveTab();
}

void TabManager::ActiveTab(std::size_t index) {
    // An empty tab list fails here even for index 0, so such a bar logs an error when it starts.
    if (index >= TabButtonList.size()) {
        engine::log::error("TabManager on {}: no tab {} of {}", gameObject().path(), index,
                           TabButtonList.size());
        return;
    }
    // Set clears the bar too, but only through the tab's own manager; this call also covers an
    // empty entry in the list.
    HideContent();
    if (TabButton* b = TabButtonList[index].get()) b->Set();
}

void TabManager::Register(engine::TypeRegistry& r) {
    r.add<TabManager>()
        .field("ContentList", &TabManager::ContentList)
        .field("TabButtonList", &TabManager::TabButtonList)
        .handler("HideContent", &TabManager::HideContent);
}
