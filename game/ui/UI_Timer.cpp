/*
 * Counts seconds onto a text and repeats a sound cue, using two endless routines that StartTime
 * launches side by side. One adds to TotalTime and redraws it, the other waits a random while
 * between cues; both run until StopTime ends the component's routines.
 */
#include "game/ui/UI_Timer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/utils/SoundUtils.h"
#include "kit/utils/StringUtils.h"

void UI_Timer::StartTime() {
    // The flag is never cleared, so a call after StopTime also returns at once.
    if (_isStartTime) return;
    _isStartTime = true;
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    ShowTotalTime();
    if (_timeRoutine) stopRoutine(_timeRoutine);
    _timeRoutine = startRoutine(TimeRoutine());
    SoundUtils::Scp();
    startRoutine(ScpSoundRoutine());
}

void UI_Timer::StopTime() {
    stopAllRoutines();
    _timeRoutine = {};
}

void UI_Timer::ShowTotalTime() {
    if (engine::ui::Text* text = TxtTimer.get()) text->setText(StringUtils::ConvertSecondTo_M_S(TotalTime));
}

engine::Routine UI_Timer::TimeRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        ++TotalTime;
        ShowTotalTime();
    }
}

engine::Routine UI_Timer::ScpSoundRoutine() {
    for (;;) {
        // A new wait is drawn each time round, so the cues keep no fixed beat; the first one comes
        // from StartTime itself.
        co_await engine::WaitForSeconds(world().random().range(12.f, 15.f));
        SoundUtils::Scp();
    }
}

void UI_Timer::Register(engine::TypeRegistry& r) {
    r.add<UI_Timer>().field("Panel", &UI_Timer::Panel).field("TxtTimer", &UI_Timer::TxtTimer);
}
