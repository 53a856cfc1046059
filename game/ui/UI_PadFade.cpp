/*
 * Moves one shared alpha towards shown or faded and writes it to every target. Start adds an
 * AlphaGroup where one is missing, since Apply passes over objects without it. Update picks the
 * goal from the last input device.
 */
#include "game/ui/UI_PadFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/AlphaGroup.h"

void UI_PadFade::Start() {
    for (const auto& t : Targets)
        if (engine::GameObject* o = t.get(); o && !o->getComponent<engine::ui::AlphaGroup>())
            o->addComponent<engine::ui::AlphaGroup>();
    Apply();
}

void UI_PadFade::Update() {
    const engine::InputDevice device = engine::input().lastDevice();
    // Keys leave the fade as it is: a keyboard player may be on either side.
    if (device == engine::InputDevice::Gamepad) _faded = true;
    if (device == engine::InputDevice::Pointer) _faded = false;
    const float goal = _faded ? FadedAlpha : 1.0f;
    // The step is sized to cover the whole range in FadeSeconds: with 0.25 s and a FadedAlpha of
    // 0, a frame of 0.05 s moves 0.2. Unscaled time keeps the fade running while the game is
    // paused. A duration of zero or less gives a step of 1, which reaches the goal at once.
    const float step = FadeSeconds > 0.0f ? static_cast<float>(world().time().unscaledDeltaTime) /
                                                FadeSeconds * (1.0f - FadedAlpha)
                                          : 1.0f;
    // Clamping to the goal keeps a long frame from overshooting it.
    _alpha = goal < _alpha ? std::max(goal, _alpha - step) : std::min(goal, _alpha + step);
    Apply();
}

void UI_PadFade::Apply() {
    for (const auto& t : Targets)
        if (engine::GameObject* o = t.get())
            if (auto* g = o->getComponent<engine::ui::AlphaGroup>()) g->alpha = _alpha;
}

void UI_PadFade::Register(engine::TypeRegistry& r) {
    r.add<UI_PadFade>()
        .field("Targets", &UI_PadFade::Targets)
        .field("FadeSeconds", &UI_PadFade::FadeSeconds)
        .field("FadedAlpha", &UI_PadFade::FadedAlpha);
}
