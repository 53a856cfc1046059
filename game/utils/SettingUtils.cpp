/*
 * Reads and writes preferences straight through to the current world's settings store, keeping no
 * copy, so a getter reflects what is stored at that moment. Without a world or store, reads fall
 * back to their defaults and writes store nothing. The setters round and clamp percentages or
 * reduce switches to 1 and 0, then invoke SettingCallback, after the write so that listeners
 * reading back get the new value. Render scale and particle density are derived from the quality
 * switch.
 */
#include "game/utils/SettingUtils.h"

#include <algorithm>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"

namespace {

engine::SettingsStore* store() {
    engine::World* w = engine::World::current();
    return w ? w->settings() : nullptr;
}

// Clamps while the value is still a long long: narrowed to a 32-bit int first, a stored 4294967296
// would turn into 0 and read as 25 instead of 300.
int clampPercent(long long percent) {
    return static_cast<int>(
        std::clamp<long long>(percent, SettingUtils::kSensitivityMin, SettingUtils::kSensitivityMax));
}

}  // namespace

int SettingUtils::LookSensitivityPercent() {
    engine::SettingsStore* s = store();
    if (!s) return kSensitivityDefault;
    // A text or a value written by hand outside the slider's range reads as the nearest the
    // slider can show: a sensitivity of 0 would freeze the view, a negative one turn it round.
    const auto value = s->get(kLookSensitivityKey);
    if (!value || !std::holds_alternative<long long>(*value)) return kSensitivityDefault;
    return clampPercent(std::get<long long>(*value));
}

float SettingUtils::LookSensitivity() {
    return static_cast<float>(LookSensitivityPercent()) / 100.0f;
}

// Adding half a step, 2, before the whole-number division rounds to the nearest step: 97 gives 99
// / 5 * 5 = 95, while 98 gives 100.
void SettingUtils::SetLookSensitivityPercent(int percent) {
    const long long stepped =
        (static_cast<long long>(percent) + kSensitivityStep / 2) / kSensitivityStep * kSensitivityStep;
    if (engine::SettingsStore* s = store()) s->setInt(kLookSensitivityKey, clampPercent(stepped));
    SettingCallback.Invoke();
}

bool SettingUtils::IsInvertY() {
    return IsOn(kInvertYKey);
}

void SettingUtils::SetInvertY(bool on) {
    SetOn(kInvertYKey, on);
}

bool SettingUtils::IsCaptionsOn() {
    return IsOn(kCaptionsKey);
}

void SettingUtils::SetCaptions(bool on) {
    SetOn(kCaptionsKey, on);
}

bool SettingUtils::IsLeftHanded() {
    return IsOn(kLeftHandedKey);
}

void SettingUtils::SetLeftHanded(bool on) {
    SetOn(kLeftHandedKey, on);
}

int SettingUtils::GetPercent(const Percent& p) {
    engine::SettingsStore* s = store();
    const auto value = s ? s->get(p.key) : std::nullopt;
    // The type is tested before std::get, which throws when the variant holds another type.
    if (!value || !std::holds_alternative<long long>(*value)) return p.fallback;
    return static_cast<int>(std::clamp<long long>(std::get<long long>(*value), p.min, p.max));
}

void SettingUtils::SetPercent(const Percent& p, int percent) {
    // A step of 0 would divide by zero, so it counts as 1.
    const long long step = std::max(1, p.step);
    const long long stepped = (static_cast<long long>(percent) + step / 2) / step * step;
    if (engine::SettingsStore* s = store()) s->setInt(p.key, std::clamp<long long>(stepped, p.min, p.max));
    SettingCallback.Invoke();
}

bool SettingUtils::IsHighQuality() {
    return !IsOff(kGraphicsQualityKey);
}

void SettingUtils::SetHighQuality(bool high) {
    if (engine::SettingsStore* s = store()) s->setInt(kGraphicsQualityKey, high ? 1 : 0);
    SettingCallback.Invoke();
}

float SettingUtils::RenderScale() {
    return IsHighQuality() ? 1.0f : 0.7f;
}

float SettingUtils::ParticleDensity() {
    return IsHighQuality() ? 1.0f : 0.5f;
}

bool SettingUtils::IsOn(std::string_view key) {
    engine::SettingsStore* s = store();
    return s && s->getInt(key, 0) == 1;
}

// A missing key or a text is not off, which lets a switch start on; for such a key IsOn is false
// as well.
bool SettingUtils::IsOff(std::string_view key) {
    engine::SettingsStore* s = store();
    const auto value = s ? s->get(key) : std::nullopt;
    return value && std::holds_alternative<long long>(*value) && std::get<long long>(*value) == 0;
}

void SettingUtils::SetOn(std::string_view key, bool on) {
    if (engine::SettingsStore* s = store()) s->setInt(key, on ? 1 : 0);
    SettingCallback.Invoke();
}
