#pragma once

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// Where the player's last deliberate input came from: a controller, or the screen, mouse and keys.
enum class InputDevice { None, Pointer, Keyboard, Gamepad };

struct Touch {
    int finger = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  ///< movement this frame
    TouchPhase phase = TouchPhase::Began;
};

/// A press, move or release of the mouse's left button or of a finger, in the order they came
/// this frame: what UI hit tests consume.
struct PointerEvent {
    static constexpr int kMouse = -1;
    enum class Phase { Down, Move, Up };
    int pointer = kMouse;  ///< kMouse or the finger id
    Phase phase = Phase::Down;
    glm::vec2 position{0.0f};
};

/// The input of the current frame: what is held, what went down or up since the last frame,
/// pointer, touches and gamepad. beginFrame() clears the per-frame part; events then update it.
class InputState {
public:
    void beginFrame();
    void apply(const InputEvent& e);

    /// Held now.
    bool key(Key k) const { return held_.test(index(k)); }
    /// Went down during this frame (also when it was released again in the same frame).
    bool keyDown(Key k) const { return pressed_.test(index(k)); }
    /// Went up during this frame.
    bool keyUp(Key k) const { return released_.test(index(k)); }

    bool mouseButton(MouseButton b) const { return mouseHeld_.test(index(b)); }
    bool mouseButtonDown(MouseButton b) const { return mousePressed_.test(index(b)); }
    bool mouseButtonUp(MouseButton b) const { return mouseReleased_.test(index(b)); }
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// Relative motion this frame (look input), summed over all motion events.
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    float wheel() const { return wheel_; }

    /// Fingers on the screen this frame, including those lifted during it (phase Ended).
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int finger) const;

    float gamepadAxis(GamepadAxis a) const { return axes_[index(a)]; }
    /// The axis as it stood at the end of the last frame (for edges of triggers and sticks).
    float gamepadAxisBefore(GamepadAxis a) const { return axesBefore_[index(a)]; }
    bool gamepadButton(GamepadButton b) const { return padHeld_.test(index(b)); }
    bool gamepadButtonDown(GamepadButton b) const { return padPressed_.test(index(b)); }
    bool gamepadButtonUp(GamepadButton b) const { return padReleased_.test(index(b)); }

    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    /// Controllers connected now, as the platform reported them.
    int gamepads() const { return gamepads_; }
    /// A controller connected or disconnected during this frame.
    bool gamepadConnected() const { return padConnected_; }
    bool gamepadDisconnected() const { return padDisconnected_; }
    /// The device of the latest press, touch or push of a stick; None until there is one.
    InputDevice lastDevice() const { return lastDevice_; }
    /// Stick and trigger travel below this counts as resting, not as using the controller.
    static constexpr float kGamepadActivity = 0.3f;

    /// Releases every key, button and finger (with up edges), as on focus loss.
    void releaseAll();
    /// Lets go of the controller's buttons (with up edges) and centres its sticks and triggers.
    void releaseGamepad();

private:
    template <typename E>
    static std::size_t index(E e) {
        return static_cast<std::size_t>(e);
    }

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kMouse = static_cast<std::size_t>(MouseButton::Count);
    static constexpr std::size_t kPad = static_cast<std::size_t>(GamepadButton::Count);

    std::bitset<kKeys> held_, pressed_, released_;
    std::bitset<kMouse> mouseHeld_, mousePressed_, mouseReleased_;
    std::bitset<kPad> padHeld_, padPressed_, padReleased_;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axesBefore_{};
    int gamepads_ = 0;
    bool padConnected_ = false, padDisconnected_ = false;
    InputDevice lastDevice_ = InputDevice::None;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;
};

}  // namespace engine
