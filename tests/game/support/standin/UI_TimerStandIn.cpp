/*
 * Starting only sets the flag, and stopping leaves it set.
 */
#include "game/ui/UI_Timer.h"

void UI_Timer::StartTime() {
    _isStartTime = true;
}

void UI_Timer::StopTime() {}
