#include "game/player/P_Input.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/CharacterInput.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/player/P_Controller.h"
#include "game/player/UI_LookArea.h"
#include "game/player/UI_MoveStick.h"
#include "game/weapon/UI_ButtonAttack.h"

using engine::Key;
using engine::Vec2;

Vec2 P_Input::KeyAxes() {
    const engine::InputState& in = engine::input();
    Vec2 axes{0.0f};
    if (in.key(Key::W) || in.key(Key::Up)) axes.y += 1.0f;
    if (in.key(Key::S) || in.key(Key::Down)) axes.y -= 1.0f;
    if (in.key(Key::D) || in.key(Key::Right)) axes.x += 1.0f;
    if (in.key(Key::A) || in.key(Key::Left)) axes.x -= 1.0f;
    return axes;
}

void P_Input::Start() {
    if (!Controller) Controller = gameObject().getComponent<P_Controller>();
    if (!MoveStick) MoveStick = world().findObjectOfType<UI_MoveStick>(true);
    if (!LookArea) LookArea = world().findObjectOfType<UI_LookArea>(true);
    const P_Controller* c = Controller.get();
    const bool keyboardScheme = c && !c->IsMobile();
    // With the mouse looking, a mouse drag over the look area would turn the view twice.
    if (UI_LookArea* area = LookArea.get()) area->AcceptMouse = !keyboardScheme;
    if (keyboardScheme && CaptureMouse) {
        if (engine::Platform* p = engine::Platform::current()) {
            p->setRelativeMouse(true);
            _captured = true;
        }
    }
}

void P_Input::OnDisable() {
    if (_captured) {
        if (engine::Platform* p = engine::Platform::current()) p->setRelativeMouse(false);
        _captured = false;
    }
    if (_mouseAttack) {
        _mouseAttack = false;
        UI_ButtonAttack::Instance().OnClickUp();
    }
}

void P_Input::Update() {
    P_Controller* c = Controller.get();
    engine::FirstPersonCharacter* character = c ? c->Character.get() : nullptr;
    if (!character) return;
    const engine::InputState& in = engine::input();
    const bool keyboardScheme = !c->IsMobile();

    Vec2 move = KeyAxes();
    Vec2 look{0.0f};
    if (keyboardScheme) {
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
    if (_mouseAttack && (!in.mouseButton(engine::MouseButton::Left) || !keyboardScheme)) {
        _mouseAttack = false;
        UI_ButtonAttack::Instance().OnClickUp();
    }
    if (!keyboardScheme || !in.mouseButtonDown(engine::MouseButton::Left)) return;
    // A press on a HUD button is that button's, not an attack.
    if (auto* ui = world().subsystem<engine::ui::UiSystem>()) {
        engine::GameObject* hit = ui->hitTest(in.mousePosition());
        if (hit && hit->getComponentInParent<engine::ui::Button>()) return;
    }
    UI_ButtonAttack& attack = UI_ButtonAttack::Instance();
    if (!attack.isActiveAndEnabled()) return;
    attack.OnClickDown();
    _mouseAttack = true;
}

void P_Input::Register(engine::TypeRegistry& r) {
    r.add<P_Input>()
        .field("Controller", &P_Input::Controller)
        .field("MoveStick", &P_Input::MoveStick)
        .field("LookArea", &P_Input::LookArea)
        .field("CaptureMouse", &P_Input::CaptureMouse);
}
