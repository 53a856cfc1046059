#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kit/ui/TabButton.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// A tab bar: its pages and its tabs, in tab order. Exactly one page is shown at a time; the
/// first tab is selected when the bar starts.
class TabManager : public engine::Component {
public:
    NR_COMPONENT(TabManager);

    std::vector<engine::Ref<engine::GameObject>> ContentList;
    std::vector<engine::Ref<TabButton>> TabButtonList;

    void start() override { ActiveTab(0); }
    /// Hides every page, then shows every tab with its inactive picture.
    void HideContent();
    /// Selects the tab at `index`; an index outside the tab list is logged and changes nothing.
    void ActiveTab(std::size_t index);

    static void Register(engine::TypeRegistry& r);
};
