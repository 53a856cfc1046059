/*
 * Shows the number at once, then lowers it each second in a routine that hides the text at zero:
 * Show(3) displays 3, 2 and 1 for a second each.
 */
#include "game/booster/BoosterProtectTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void BoosterProtectTime::Show(int time) {
    if (engine::ui::Text* text = TxtTime.get()) text->gameObject().setActive(true);
    TotalTime = time;
    ShowTime();
    // Ends an earlier countdown first; two routines would each lower `TotalTime` and the seconds
    // would run twice as fast.
    stopAllRoutines();
    startRoutine(TimeRoutine());
}

engine::Routine BoosterProtectTime::TimeRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        --TotalTime;
        ShowTime();
        if (TotalTime <= 0) {
            if (engine::ui::Text* text = TxtTime.get()) text->gameObject().setActive(false);
            co_return;
        }
    }
}

void BoosterProtectTime::ShowTime() {
    if (engine::ui::Text* text = TxtTime.get()) text->setNumber(TotalTime);
}

void BoosterProtectTime::Register(engine::TypeRegistry& r) {
    r.add<BoosterProtectTime>().field("TxtTime", &BoosterProtectTime::TxtTime);
}
