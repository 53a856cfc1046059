#include "game/player/P_Input.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/StickShape.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/Controls.h"
#include "game/manager/GameManager.h"
#include "game/player/P_Controller.h"
#include "game/player/UI_LookArea.h"
#include "game/player/UI_MoveStick.h"
#include "game/weapon/UI_ButtonAttack.h"

using engine::Vec2;

Vec2 P_Input::MoveAxes() const {
    return engine::StickShape{MoveDeadZone, MoveCurve}.apply(Controls::MoveAxes());
}

Vec2 P_Input::LookAxes(double seconds) const {
    return engine::StickShape{LookDeadZone, LookCurve}.apply(Controls::LookAxes()) * StickLookSpeed *
           static_cast<float>(seconds);
}

void P_Input::Start() {
    if (!Controller) Controller = gameObject().getComponent<P_Controller>();
    if (!MoveStick) MoveStick = world().findObjectOfType<UI_MoveStick>(true);
    if (!LookArea) LookArea = world().findObjectOfType<UI_LookArea>(true);
    const P_Controller* c = Controller.get();
    const bool keyboardScheme = c && !c->IsMobile();
    // With the mouse looking, a mouse drag over the look area would turn the view twice.
    if (UI_LookArea* area = LookArea.get()) area->AcceptMouse = !keyboardScheme;
}

void P_Input::Capture(bool wanted) {
    if (wanted == _captured) return;
    engine::Platform* p = engine::Platform::current();
    if (!p) return;
    p->setRelativeMouse(wanted);
    _captured = wanted;
}

void P_Input::LendController(bool live) {
    if (auto* nav = world().subsystem<engine::ui::FocusNavigator>())
        nav->setSuspended(live, OverlaySortOrder);
}

void P_Input::OnDisable() {
    Capture(false);
    LendController(false);
    ReleaseMouseAttack();
}

void P_Input::ReleaseMouseAttack() {
    // Through the button that was pressed: on the way out of a scene no other may be made.
    if (UI_ButtonAttack* attack = _mouseAttack.get()) attack->OnClickUp();
    _mouseAttack.reset();
}

void P_Input::Update() {
    P_Controller* c = Controller.get();
    engine::FirstPersonCharacter* character = c ? c->Character.get() : nullptr;
    if (!character) return;
    const engine::InputState& in = engine::input();
    const bool keyboardScheme = !c->IsMobile();
    // The pointer and the controller's focus are the popups' whenever one may be up: dead, won
    // or paused.
    const bool live = !c->IsDeath && !GameManager::Instance().IsEndGame && world().time().timeScale > 0.0;
    const bool mouseLook = keyboardScheme && live;
    Capture(mouseLook && CaptureMouse);
    LendController(live);

    Vec2 move = MoveAxes();
    Vec2 look = LookAxes(world().time().deltaTime);
    if (mouseLook) {
        const Vec2 d = in.mouseDelta();
        look += Vec2(d.x, -d.y);
    }
    if (const UI_MoveStick* stick = MoveStick.get(); stick && stick->IsHeld()) move += stick->Axes();
    if (UI_LookArea* area = LookArea.get()) look += area->TakeDelta();
    if (glm::length(move) > 1.0f) move = glm::normalize(move);

    engine::CharacterInput input;
    if (!c->IsDeath) {
        input.move = move;
        input.look = look * Vec2(c->CurrentYaw(), c->CurrentPitch());
    }
    character->setInput(input);
    MouseAttack(keyboardScheme && !c->IsDeath);
}

void P_Input::MouseAttack(bool keyboardScheme) {
    const engine::InputState& in = engine::input();
    // Released by the held state rather than the up edge: a click within one frame still
    // attacks for a frame, and a release the window never heard (focus lost) still ends it.
    if (_mouseAttack.wasSet() && (!in.mouseButton(engine::MouseButton::Left) || !keyboardScheme))
        ReleaseMouseAttack();
    if (!keyboardScheme || !in.mouseButtonDown(engine::MouseButton::Left)) return;
    // A press on a HUD button is that button's, not an attack.
    if (auto* ui = world().subsystem<engine::ui::UiSystem>()) {
        engine::GameObject* hit = ui->hitTest(in.mousePosition());
        if (hit && hit->getComponentInParent<engine::ui::Button>()) return;
    }
    UI_ButtonAttack& attack = UI_ButtonAttack::Instance();
    if (!attack.isActiveAndEnabled()) return;
    attack.OnClickDown();
    _mouseAttack = &attack;
}

void P_Input::Register(engine::TypeRegistry& r) {
    r.add<P_Input>()
        .field("Controller", &P_Input::Controller)
        .field("MoveStick", &P_Input::MoveStick)
        .field("LookArea", &P_Input::LookArea)
        .field("CaptureMouse", &P_Input::CaptureMouse)
        .field("MoveDeadZone", &P_Input::MoveDeadZone)
        .field("MoveCurve", &P_Input::MoveCurve)
        .field("LookDeadZone", &P_Input::LookDeadZone)
        .field("LookCurve", &P_Input::LookCurve)
        .field("StickLookSpeed", &P_Input::StickLookSpeed)
        .field("OverlaySortOrder", &P_Input::OverlaySortOrder);
}
