#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

/// Shows and hides a whole subtree from button bindings ("Show", "Hide", "Toggle"); without a
/// target it acts on its own object.
class ShowHide : public Component {
public:
    NR_COMPONENT(ShowHide);

    Ref<GameObject> target;

    void Show();
    void Hide();
    void Toggle();

    static void Register(TypeRegistry& r);

private:
    GameObject* subject() const;
};

}  // namespace engine::ui
