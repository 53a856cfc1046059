/*
 * Builds the bindings of every action from fixed defaults plus the player's additions, and stores
 * only the additions. Two lists per action are kept: _bindings holds everything in force, _added
 * the part that Save writes. Add is the one place that extends both, and Load replays stored
 * entries through it on top of Defaults.
 */
#include "game/controls/ControlMap.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

using engine::Key;
using A = ControlAction;
using P = PadInput;

namespace {

struct Reserved {
    Key key;
    ControlAction action;
};

// Each key here is also a default of its action, so Defaults and this table must change together.
constexpr Reserved kReserved[] = {
    {Key::E, A::Attack},  {Key::G, A::Grenade},    {Key::F, A::SwitchWeapon},
    {Key::H, A::HideHud}, {Key::Escape, A::Pause},
};

}  // namespace

ControlMap ControlMap::Defaults() {
    ControlMap m;
    // Writes _bindings directly, leaving _added empty, so defaults are never saved as additions.
    auto set = [&](ControlAction a, std::vector<ControlBinding> b) { m._bindings[index(a)] = std::move(b); };
    auto key = ControlBinding::OfKey;
    auto pad = ControlBinding::OfPad;
    set(A::MoveForward, {key(Key::W), key(Key::Up), pad(P::LeftStickUp)});
    set(A::MoveBack, {key(Key::S), key(Key::Down), pad(P::LeftStickDown)});
    set(A::MoveLeft, {key(Key::A), key(Key::Left), pad(P::LeftStickLeft)});
    set(A::MoveRight, {key(Key::D), key(Key::Right), pad(P::LeftStickRight)});
    set(A::LookUp, {pad(P::RightStickUp)});
    set(A::LookDown, {pad(P::RightStickDown)});
    set(A::LookLeft, {pad(P::RightStickLeft)});
    set(A::LookRight, {pad(P::RightStickRight)});
    set(A::Attack, {key(Key::E), pad(P::RightTrigger)});
    set(A::Grenade, {key(Key::G), pad(P::X)});
    set(A::SwitchWeapon, {key(Key::F), pad(P::Y)});
    set(A::Pause, {key(Key::Escape), pad(P::Start)});
    set(A::BoosterSpeed, {pad(P::LeftShoulder)});
    set(A::BoosterMagnet, {pad(P::RightShoulder)});
    set(A::BoosterShield, {pad(P::LeftTrigger)});
    set(A::HideHud, {key(Key::H)});
    return m;
}

std::optional<ControlAction> ControlMap::ReservedFor(const ControlBinding& b) {
    // Controller inputs are never reserved; sharing one is allowed and shows up in Conflicts.
    if (b.kind != ControlBinding::Kind::Key) return std::nullopt;
    for (const Reserved& r : kReserved)
        if (r.key == b.key) return r.action;
    return std::nullopt;
}

bool ControlMap::IsDefault(ControlAction a, const ControlBinding& b) const {
    const auto& added = _added[index(a)];
    // Judged by absence from the additions, so a binding the action does not have at all also
    // gives true.
    return std::find(added.begin(), added.end(), b) == added.end();
}

ControlMap::AddResult ControlMap::Add(ControlAction a, const ControlBinding& b) {
    // Count would index past the end of both arrays.
    if (a == A::Count) return AddResult::AlreadyThere;
    // Adding E to Grenade is refused here; adding E to Attack passes and then ends as
    // AlreadyThere, being a default.
    if (auto owner = ReservedFor(b); owner && *owner != a) return AddResult::Reserved;
    auto& list = _bindings[index(a)];
    if (std::find(list.begin(), list.end(), b) != list.end()) return AddResult::AlreadyThere;
    list.push_back(b);
    _added[index(a)].push_back(b);
    return AddResult::Added;
}

std::vector<ControlAction> ControlMap::Conflicts(ControlAction a) const {
    std::vector<ControlAction> out;
    const auto& mine = Bindings(a);
    for (ControlAction other : AllControlActions()) {
        if (other == a) continue;
        const auto& theirs = Bindings(other);
        // One common binding is enough, and each other action is listed once however many it
        // shares.
        const bool shared = std::any_of(mine.begin(), mine.end(), [&](const ControlBinding& b) {
            return std::find(theirs.begin(), theirs.end(), b) != theirs.end();
        });
        if (shared) out.push_back(other);
    }
    return out;
}

bool ControlMap::HasAdditions() const {
    return std::any_of(_added.begin(), _added.end(), [](const auto& l) { return !l.empty(); });
}

std::string ControlMap::AddedText() const {
    nlohmann::json j = nlohmann::json::object();
    for (ControlAction a : AllControlActions()) {
        if (_added[index(a)].empty()) continue;
        nlohmann::json ids = nlohmann::json::array();
        // With the pad's B added to Attack, the text is {"Attack":["pad:b"]}.
        for (const ControlBinding& b : _added[index(a)]) ids.push_back(b.Id());
        j[std::string(ControlActionName(a))] = ids;
    }
    return j.dump();
}

ControlMap ControlMap::Load(const engine::SettingsStore* store) {
    ControlMap m = Defaults();
    if (!store || !store->hasKey(kSettingsKey)) return m;
    // The final false turns parse exceptions off; damaged text yields a discarded value, which
    // fails the object test below.
    const nlohmann::json j = nlohmann::json::parse(store->getString(kSettingsKey), nullptr, false);
    if (!j.is_object()) {
        engine::log::warn("[ControlMap] the stored controls are not readable; the defaults apply");
        return m;
    }
    for (const auto& [name, ids] : j.items()) {
        const ControlAction a = ControlActionFromName(name);
        if (a == A::Count || !ids.is_array()) continue;
        for (const auto& id : ids) {
            if (!id.is_string()) continue;
            // Going through Add applies the reserved and duplicate rules to stored entries too,
            // and its result is ignored so one refused entry does not stop the rest.
            if (auto b = ControlBinding::FromId(id.get<std::string>())) m.Add(a, *b);
        }
    }
    return m;
}

bool ControlMap::Save(engine::SettingsStore* store) const {
    if (!store) return false;
    // Removing the entry makes the next Load return the plain defaults.
    if (!HasAdditions()) return store->deleteKey(kSettingsKey);
    return store->setString(kSettingsKey, AddedText());
}
