/*
 * Shows a number that drops by one a second and hides its object when the count runs out. SetTime
 * starts the countdown, while LateUpdate keeps the label turned with the camera taken from the
 * player in OnEnable.
 */
#include "game/weapon/GrenadeTimeUi.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/player/P_Controller.h"

void GrenadeTimeUi::OnEnable() {
    if (engine::GameObject* cam = P_Controller::Instance().CameraPlayer.get()) _cam = cam;
}

void GrenadeTimeUi::LateUpdate() {
    // Aiming at a point along the camera's forward, not at the camera, keeps the label parallel to
    // the view wherever it stands on screen.
    if (engine::GameObject* cam = _cam.get())
        transform().lookAt(transform().position() + cam->transform().forward());
}

void GrenadeTimeUi::SetTime(int time) {
    _time = time;
    ShowTime();
    // An old countdown left running would make the number drop by two a second.
    if (_countdown) stopRoutine(_countdown);
    _countdown = startRoutine(CountdownRoutine());
}

engine::Routine GrenadeTimeUi::CountdownRoutine() {
    while (true) {
        co_await engine::WaitForSeconds(1.0);
        --_time;
        ShowTime();
        if (_time <= 0) {
            gameObject().setActive(false);
            co_return;
        }
    }
}

void GrenadeTimeUi::ShowTime() {
    if (engine::ui::Text* text = TxtTime.get()) text->setText(std::to_string(_time));
}

void GrenadeTimeUi::Register(engine::TypeRegistry& r) {
    r.add<GrenadeTimeUi>().field("TxtTime", &GrenadeTimeUi::TxtTime);
}
