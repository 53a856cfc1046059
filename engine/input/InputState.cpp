/*
 * Folds a stream of input events into the state that the game reads during a frame. Held keys,
 * buttons, stick positions and the mouse position last across frames, while edges, deltas and the
 * pointer event list are cleared by beginFrame(), which must therefore run before the frame's
 * events are applied. An edge is recorded only when the held state really changes, so repeated
 * downs and stray ups leave no trace. Forced releases go through the same sets, and readers see
 * them as ordinary ups.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::beginFrame() {
    pressed_.reset();
    released_.reset();
    mousePressed_.reset();
    mouseReleased_.reset();
    padPressed_.reset();
    padReleased_.reset();
    // Copied before this frame's events arrive, so that the old and new values can be compared to
    // find a trigger or stick crossing a threshold.
    axesBefore_ = axes_;
    padConnected_ = padDisconnected_ = false;
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    pointerEvents_.clear();
    // A lifted finger stays in the list for the rest of its frame, so readers can see the lift,
    // and goes only here.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = glm::vec2(0.0f);
    }
}

// The pointer leads into the vector, so a later beginFrame() or apply() may invalidate it. A
// finger lifted this frame is still found, with phase Ended.
const Touch* InputState::touch(int finger) const {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputState::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            if (e.key == Key::Unknown) break;
            // Key repeat arrives as further downs while held: not a new press.
            if (!held_.test(index(e.key))) pressed_.set(index(e.key));
            held_.set(index(e.key));
            if (!e.synthetic) lastDevice_ = InputDevice::Keyboard;
            break;
        case T::KeyUp:
            // An up without a down is dropped. This also covers a real release that arrives after
            // releaseAll() has already recorded the edge.
            if (e.key == Key::Unknown || !held_.test(index(e.key))) break;
            held_.reset(index(e.key));
            released_.set(index(e.key));
            break;
        case T::MouseMove:
            // Only a drag with the left button held makes a pointer event, and a move to the same
            // spot makes none.
            if (e.position != mousePosition_ && mouseHeld_.test(index(MouseButton::Left)))
                pointerEvents_.push_back({PointerEvent::kMouse, PointerEvent::Phase::Move, e.position});
            mousePosition_ = e.position;
            break;
        case T::MouseMotion:
            mouseDelta_ += e.delta;
            break;
        case T::MouseDown:
            // Count is one past the last bit, where test() would throw, so it is ruled out first.
            if (e.button == MouseButton::Count || mouseHeld_.test(index(e.button))) break;
            mouseHeld_.set(index(e.button));
            mousePressed_.set(index(e.button));
            lastDevice_ = InputDevice::Pointer;
            if (e.button == MouseButton::Left)
                pointerEvents_.push_back({PointerEvent::kMouse, PointerEvent::Phase::Down, mousePosition_});
            break;
        case T::MouseUp:
            if (e.button == MouseButton::Count || !mouseHeld_.test(index(e.button))) break;
            mouseHeld_.reset(index(e.button));
            mouseReleased_.set(index(e.button));
            if (e.button == MouseButton::Left)
                pointerEvents_.push_back({PointerEvent::kMouse, PointerEvent::Phase::Up, mousePosition_});
            break;
        case T::MouseWheel:
            wheel_ += e.delta.y;
            break;
        case T::TouchDown: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger == e.finger; });
            if (it != touches_.end() && it->phase != TouchPhase::Ended) break;  // already down
            // The finger was lifted and set down again within one frame. Replacing its entry keeps
            // one per finger; the earlier lift remains visible in the pointer events.
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
            lastDevice_ = InputDevice::Pointer;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Down, e.position});
            break;
        }
        case T::TouchMove: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger == e.finger; });
            if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
            // The delta must be taken before the position is overwritten. Moves add up: x going
            // 400, 410, 425 in one frame gives 25.
            it->delta += e.position - it->position;
            it->position = e.position;
            // A finger that landed this frame keeps Began even if it also moved, so the landing is
            // not missed.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Move, e.position});
            break;
        }
        case T::TouchUp: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger == e.finger; });
            if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
            it->delta += e.position - it->position;
            it->position = e.position;
            it->phase = TouchPhase::Ended;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Up, e.position});
            break;
        }
        case T::GamepadAxisMove:
            if (e.axis == GamepadAxis::Count) break;
            // Small values are stored too: -0.2 moves the axis but leaves the last device as it
            // was.
            axes_[index(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
            // A stick drifting around its centre is no use of the controller.
            if (std::abs(e.value) >= kGamepadActivity) lastDevice_ = InputDevice::Gamepad;
            break;
        case T::GamepadButtonDown:
            if (e.padButton == GamepadButton::Count || padHeld_.test(index(e.padButton))) break;
            padHeld_.set(index(e.padButton));
            padPressed_.set(index(e.padButton));
            lastDevice_ = InputDevice::Gamepad;
            break;
        case T::GamepadButtonUp:
            if (e.padButton == GamepadButton::Count || !padHeld_.test(index(e.padButton))) break;
            padHeld_.reset(index(e.padButton));
            padReleased_.set(index(e.padButton));
            break;
        case T::GamepadConnected:
            ++gamepads_;
            padConnected_ = true;
            break;
        case T::GamepadDisconnected:
            // Stops at 0 if a disconnect comes without a connect. Going from 2 to 1 releases
            // nothing, as the held buttons are not kept per controller.
            gamepads_ = std::max(0, gamepads_ - 1);
            padDisconnected_ = true;
            // The last controller cannot report the releases of what it held.
            if (gamepads_ == 0) releaseGamepad();
            break;
        case T::FocusLost:
            releaseAll();
            break;
    }
}

// Held bits are merged into the released sets before they are cleared, and merging keeps the ups
// already recorded this frame.
void InputState::releaseAll() {
    released_ |= held_;
    held_.reset();
    // Must come before `mouseHeld_` is cleared, or a drag in progress would never get its Up.
    if (mouseHeld_.test(index(MouseButton::Left)))
        pointerEvents_.push_back({PointerEvent::kMouse, PointerEvent::Phase::Up, mousePosition_});
    mouseReleased_ |= mouseHeld_;
    mouseHeld_.reset();
    releaseGamepad();
    for (Touch& t : touches_) {
        // A finger already lifted this frame has had its Up event and must not get a second.
        if (t.phase == TouchPhase::Ended) continue;
        t.phase = TouchPhase::Ended;
        pointerEvents_.push_back({t.finger, PointerEvent::Phase::Up, t.position});
    }
}

// Leaves `axesBefore_` alone, so the drop to zero can still be seen as a change this frame.
void InputState::releaseGamepad() {
    padReleased_ |= padHeld_;
    padHeld_.reset();
    axes_.fill(0.0f);
}

}  // namespace engine
