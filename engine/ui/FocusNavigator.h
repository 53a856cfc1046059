#pragma once
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {
class GameObject;
class InputState;
class World;
}  // namespace engine

namespace engine::ui {

class UiSystem;

/// A control that a controller changes in place while it has the focus (a slider): left and
/// right adjust it instead of moving the focus away.
class FocusAdjustHandler {
public:
    virtual ~FocusAdjustHandler() = default;
    /// One step to the right (+1) or to the left (-1).
    virtual void onFocusAdjust(int step) = 0;
};

/// Plays the interface with a controller. One element has the focus: the d-pad or the left
/// stick moves it to the nearest element in the direction pressed, A presses and releases it as
/// a finger would, B presses the cancel button of what is in front (else it taps Escape).
/// Only elements the pointer could reach count: one covered by a popup's backdrop is out of
/// play, so a popup takes the focus while it is open, and the element that had it gets it back
/// when the popup closes. The focus is outlined while the controller is in use.
class FocusNavigator : public Subsystem {
public:
    /// The pointer id of the controller's presses.
    static constexpr int kPointer = -2;
    /// Held this long before a direction repeats, then once every kRepeat seconds (real time).
    static constexpr double kFirstRepeat = 0.4, kRepeat = 0.15;

    /// The world's navigator, added on first use (after its interface subsystem).
    static FocusNavigator& of(World& world);

    /// While suspended the controller plays the game instead: no focus is shown, moved or
    /// pressed, but B still backs out (or taps Escape). Canvases drawn above `unlessAbove` (an
    /// ad in front of the game) still take the focus.
    void setSuspended(bool suspended, int unlessAbove = std::numeric_limits<int>::max());
    bool suspended() const { return suspended_; }
    /// While something else takes every press of the controller (a control being remapped), the
    /// navigator does nothing at all.
    void setInputTaken(bool taken);
    bool inputTaken() const { return inputTaken_; }
    /// Names of handlers whose buttons back out like a button marked `cancel`.
    void setCancelHandlers(std::vector<std::string> names) { cancelHandlers_ = std::move(names); }

    /// The elements that can take the focus now, in drawing order.
    std::vector<GameObject*> targets() const;
    /// The same, only those on canvases drawn above a sort order.
    std::vector<GameObject*> targetsAbove(int sortOrder) const;
    GameObject* focused() const;
    /// Whether the focus is outlined (the controller was used last).
    bool shown() const { return shown_; }

    /// What the controller's input does, one call per press.
    void move(const Vec2& direction);
    void move(const Vec2& direction, const std::vector<GameObject*>& targets);
    void press();
    void release();
    void back();
    void back(const std::vector<GameObject*>& targets);

    void beginFrame() override;
    void onSceneUnloading() override;

private:
    UiSystem& ui() const;
    /// Keeps the focus on a reachable element, handing it back from a closed popup.
    void refresh(const std::vector<GameObject*>& targets);
    /// Moves, presses and backs out by this frame's input among `targets`.
    void play(const InputState& in, const std::vector<GameObject*>& targets, const Vec2& dir);
    GameObject* cancelButton(const std::vector<GameObject*>& targets) const;
    Vec2 centre(const GameObject& o) const;
    /// The same from the layout the targets were last found in, so that a move measures every
    /// one of them from a single layout.
    Vec2 targetCentre(const GameObject& o) const;
    mutable std::vector<std::pair<Ref<const GameObject>, Vec2>> centres_;
    /// The direction asked for this frame, with hold-to-repeat.
    Vec2 direction(const InputState& in);

    Ref<GameObject> focused_;
    std::vector<Ref<GameObject>> covered_;  ///< who had the focus before each open popup
    Ref<GameObject> pressed_;
    bool suspended_ = false;
    bool inputTaken_ = false;
    int unlessAbove_ = std::numeric_limits<int>::max();
    bool shown_ = false;
    bool releaseEscape_ = false;
    Vec2 heldDirection_{0.f};
    double heldFor_ = 0.0, nextRepeat_ = 0.0;
    std::vector<std::string> cancelHandlers_;
};

}  // namespace engine::ui
