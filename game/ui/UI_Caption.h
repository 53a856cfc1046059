#pragma once
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// Captions of the sound cues that warn of danger, at the bottom of the screen, for players who
/// cannot hear them: shown only while the "captions" switch is on.
class UI_Caption : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_Caption);

    /// The caption's panel, shown while a caption is up.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TxtCaption;
    /// Seconds of game time a caption stays up.
    float ShowTime = 3.0f;

    void Start() override;
    /// Captions the cue when it is one of the danger cues and captions are on.
    void OnCue(std::string_view cue);
    /// The caption of a danger cue ("[A monster calls, behind you]"), or empty for other cues.
    std::string CaptionOf(std::string_view cue) const;
    engine::Routine HideRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    engine::RoutineHandle _hideRoutine;
};
