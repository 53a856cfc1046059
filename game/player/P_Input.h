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

/// Turns the frame's input into the first-person character's walking and look input: WASD (or
/// the arrow keys) and mouse look with a pressed mouse button as attack for the keyboard
/// scheme; the on-screen move stick and the drag-to-look area for touch, in every scheme.
/// Look input is in pixels, scaled by the controller's sensitivities. A dead player stands.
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

    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// The walking axes of this frame's keys (x right, y forward), each -1, 0 or 1.
    static engine::Vec2 KeyAxes();

    static void Register(engine::TypeRegistry& r);

private:
    void MouseAttack(bool keyboardScheme);
    void ReleaseMouseAttack();
    void Capture(bool wanted);
    bool _captured = false;
    /// The attack button a mouse press holds down.
    engine::Ref<UI_ButtonAttack> _mouseAttack;
};
