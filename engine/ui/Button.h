#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/HandlerBinding.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

/// A pressable element: calls the handlers bound in scene data, then the listeners added in
/// code, on press, on release and on click (press and release over the button). A button that
/// is not interactable ignores the pointer but still blocks what lies under it.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    NR_COMPONENT(Button);

    bool interactable = true;
    /// The button that backs out of its screen (close, No, Resume): what a controller's back
    /// button presses.
    bool cancel = false;
    std::vector<HandlerBinding> onPress;
    std::vector<HandlerBinding> onRelease;
    std::vector<HandlerBinding> onClick;

    void addPressListener(std::function<void()> fn) { pressListeners_.push_back(std::move(fn)); }
    void addReleaseListener(std::function<void()> fn) { releaseListeners_.push_back(std::move(fn)); }
    void addClickListener(std::function<void()> fn) { clickListeners_.push_back(std::move(fn)); }

    /// Held down by at least one pointer.
    bool isPressed() const { return pressCount_ > 0; }
    /// Clicks it as a pointer would (keyboard shortcuts, tests).
    void click();

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onDisable() override;

    static void Register(TypeRegistry& r);

private:
    void fire(const std::vector<HandlerBinding>& bindings,
              const std::vector<std::function<void()>>& listeners);

    int pressCount_ = 0;
    std::vector<std::function<void()>> pressListeners_, releaseListeners_, clickListeners_;
};

}  // namespace engine::ui
