/*
 * Gathers the component registrations of the run's HUD into one call and hands the same registry
 * to each type in turn. A type's fields and handlers are added by its own Register, so a widget
 * joining this group needs a line here.
 */
#include "game/ui/GameUiTypes.h"

#include "game/component/ScpSlot.h"
#include "game/popup/PopupLose.h"
#include "game/popup/PopupWin.h"
#include "game/ui/UI_BeforeLose.h"
#include "game/ui/UI_Energy.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_MonsterPortrait.h"
#include "game/ui/UI_PadFade.h"
#include "game/ui/UI_StartForm.h"
#include "game/ui/UI_Timer.h"

void registerGameUiTypes(engine::TypeRegistry& r) {
    UI_StartForm::Register(r);
    UI_Timer::Register(r);
    UI_Energy::Register(r);
    UI_Hunter::Register(r);
    UI_PadFade::Register(r);
    UI_BeforeLose::Register(r);
    UI_MonsterPortrait::Register(r);
    // The portraits the banner and the counters pick from.
    ScpSlot::Register(r);
    PopupWin::Register(r);
    PopupLose::Register(r);
}
