#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

class P_Controller;
class UI_ButtonAttack;
class UI_LookArea;
class UI_MoveStick;

/// Turns the frame's input into the first-person character's walking and look input: the move
/// and look actions of the control map (WASD or the arrow keys, a controller's sticks) and mouse
/// look with a pressed mouse button as attack for the keyboard scheme; the on-screen move stick
/// and the drag-to-look area for touch, in every scheme. Look input is in pixels, scaled by the
/// controller's sensitivities. A dead player stands. While the run is live the controller plays
/// it; whenever a popup may be up, the controller's focus works the interface instead.
class P_Input : public Brasko::MonoBase {
public:
    NR_COMPONENT(P_Input);

    /// The controller fed; the one on this object when not set.
    engine::Ref<P_Controller> Controller;
    /// The touch controls; the first ones in the scene when not set.
    engine::Ref<UI_MoveStick> MoveStick;
    engine::Ref<UI_LookArea> LookArea;
    /// Capture the mouse for mouse look in the keyboard scheme (a window only), except while
    /// the player is dead, the run is won or the game is paused, when popups need the pointer.
    bool CaptureMouse = true;
    /// The left stick's dead zone and response curve (the exponent of its travel) for walking.
    float MoveDeadZone = 0.2f;
    float MoveCurve = 1.5f;
    /// The right stick's for looking.
    float LookDeadZone = 0.15f;
    float LookCurve = 2.0f;
    /// Look input per second at full tilt of the right stick (mouse pixels' worth).
    float StickLookSpeed = 1200.0f;
    /// Interfaces drawn above this sort order (the ads' overlays) take the controller's focus
    /// even while the run is live.
    int OverlaySortOrder = 100;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// The walking input of this frame's move actions, shaped (x right, y forward, length up to 1).
    engine::Vec2 MoveAxes() const;
    /// The look input of this frame's look actions, in pixels' worth for `seconds`.
    engine::Vec2 LookAxes(double seconds) const;

    static void Register(engine::TypeRegistry& r);

private:
    void MouseAttack(bool keyboardScheme);
    void ReleaseMouseAttack();
    void Capture(bool wanted);
    void LendController(bool live);
    bool _captured = false;
    /// The attack button a mouse press holds down.
    engine::Ref<UI_ButtonAttack> _mouseAttack;
};
