/*
 * Turns the names of sound cues into captions on screen. Start subscribes to SoundUtils, and each
 * cue that arrives goes through OnCue, which checks the setting, asks CaptionOf for the text and
 * raises the panel. A routine lowers the panel after ShowTime, and a newer caption restarts that
 * wait. The monster's call also gets a direction, worked out from the positions at that moment.
 */
#include "game/ui/UI_Caption.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/enemy/Enemy.h"
#include "game/player/P_Controller.h"
#include "game/utils/SettingUtils.h"
#include "game/utils/SoundUtils.h"

namespace {

/// Where the nearest living monster is, seen from the player: ", ahead", ", behind you", ...;
/// empty when there is no player or no monster.
std::string directionOfNearestMonster(engine::World& world) {
    const P_Controller* controller = world.findObjectOfType<P_Controller>();
    const engine::FirstPersonCharacter* character = controller ? controller->Character.get() : nullptr;
    if (!character) return {};
    const engine::Transform& player = character->transform();
    const engine::Vec3 here = player.position();
    float nearest = std::numeric_limits<float>::max();
    engine::Vec3 toMonster{0.0f};
    for (const Enemy* enemy : world.findObjectsOfType<Enemy>()) {
        if (enemy->IsDeath()) continue;
        engine::Vec3 d = enemy->transform().position() - here;
        // Height is dropped, so both the choice of the nearest monster and its bearing are taken
        // on the ground plane.
        d.y = 0.0f;
        const float distance = glm::length(d);
        if (distance < nearest) {
            nearest = distance;
            toMonster = d;
        }
    }
    // An untouched maximum means no living monster was found, and one right on top of the player
    // has no usable bearing.
    if (nearest == std::numeric_limits<float>::max() || nearest < 1e-3f) return {};
    engine::Vec3 forward = player.forward();
    forward.y = 0.0f;
    // Looking straight up or down leaves no horizontal heading, and normalizing a zero vector
    // would give NaN.
    if (glm::length(forward) < 1e-3f) return {};
    forward = glm::normalize(forward);
    const engine::Vec3 right = glm::cross(forward, engine::Vec3(0.0f, 1.0f, 0.0f));
    // The angle is 0 straight ahead, positive to the right and near pi behind. A monster 3 units
    // right and 1 ahead gives atan2(3, 1), about 72 degrees, which lies between the 45 and 135
    // degree limits and so reads as right.
    const float angle = std::atan2(glm::dot(toMonster, right), glm::dot(toMonster, forward));
    const float quarter = 0.25f * 3.14159265f;
    if (std::fabs(angle) <= quarter) return ", ahead";
    if (std::fabs(angle) >= 3.0f * quarter) return ", behind you";
    return angle > 0.0f ? ", to your right" : ", to your left";
}

}  // namespace

void UI_Caption::Start() {
    SoundUtils::CueCallback.Add(this, [this](std::string_view cue) { OnCue(cue); });
}

void UI_Caption::OnCue(std::string_view cue) {
    if (!SettingUtils::IsCaptionsOn()) return;
    const std::string caption = CaptionOf(cue);
    if (caption.empty()) return;
    if (engine::ui::Text* text = TxtCaption.get()) text->setText(caption);
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    // The routine still waiting belongs to the previous caption and would take this one down
    // early.
    if (_hideRoutine) stopRoutine(_hideRoutine);
    _hideRoutine = startRoutine(HideRoutine());
}

std::string UI_Caption::CaptionOf(std::string_view cue) const {
    if (cue == "sfx_scp") return "[A monster calls" + directionOfNearestMonster(world()) + "]";
    if (cue == "sfx_kill") return "[A monster strikes]";
    if (cue == "sfx_heartbeat") return "[Your heart pounds]";
    return {};
}

engine::Routine UI_Caption::HideRoutine() {
    co_await engine::WaitForSeconds(ShowTime);
    if (engine::GameObject* panel = Panel.get()) panel->setActive(false);
    // Clearing the handle tells the next OnCue that no routine is left to stop.
    _hideRoutine = {};
}

void UI_Caption::Register(engine::TypeRegistry& r) {
    r.add<UI_Caption>()
        .field("Panel", &UI_Caption::Panel)
        .field("TxtCaption", &UI_Caption::TxtCaption)
        .field("ShowTime", &UI_Caption::ShowTime);
}
