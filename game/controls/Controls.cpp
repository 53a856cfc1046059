/*
 * Answers questions about player actions from this frame's input, using one control map cached for
 * the whole process. Each query fetches that map through Map(), which compares the current world
 * and store with those it last saw and parses the stored entry again only when its text differs.
 * SetMap and Reset fill the same cache, so a new map holds from the next query on.
 */
#include "game/controls/Controls.h"

#include <algorithm>
#include <string>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"

namespace {

struct Cache {
    ControlMap map = ControlMap::Defaults();
    const engine::World* world = nullptr;
    const engine::SettingsStore* store = nullptr;
    // Compared along with the pointer, because a new store can be allocated at the address of a
    // destroyed one.
    std::uint64_t storeId = 0;
    std::uint64_t storeChanges = 0;
    std::string text;
    bool loaded = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

engine::SettingsStore* store() {
    engine::World* w = engine::World::current();
    return w ? w->settings() : nullptr;
}

}  // namespace

const ControlMap& Controls::Map() {
    Cache& c = cache();
    const engine::World* w = engine::World::current();
    const engine::SettingsStore* s = store();
    const std::uint64_t id = s ? s->id() : 0, changes = s ? s->changes() : 0;
    // The store is read again only in another world (the prefs command may have changed the
    // entry between runs) or after a write through it: not on every frame, where a read costs
    // more than the rest of the input does.
    if (c.loaded && c.world == w && c.store == s && c.storeId == id && c.storeChanges == changes)
        return c.map;
    const std::string text = s ? s->getString(ControlMap::kSettingsKey) : std::string();
    // A write to some other setting also brings us here, but leaves this text unchanged, so the
    // parsed map is kept.
    if (!c.loaded || c.store != s || text != c.text) c.map = ControlMap::Load(s);
    c.world = w;
    c.store = s;
    c.storeId = id;
    c.storeChanges = changes;
    c.text = text;
    c.loaded = true;
    return c.map;
}

bool Controls::SetMap(const ControlMap& map) {
    engine::SettingsStore* s = store();
    const bool saved = map.Save(s);
    Cache& c = cache();
    c.map = map;
    c.store = s;
    // This is the text the store holds after the attempt. If the save was refused, the next Map()
    // finds the same old text and keeps the new map in force.
    c.text = s ? s->getString(ControlMap::kSettingsKey) : std::string();
    c.loaded = true;
    return saved;
}

bool Controls::Reset() {
    return SetMap(ControlMap::Defaults());
}

bool Controls::Down(ControlAction a) {
    const engine::InputState& in = engine::input();
    const auto& b = Map().Bindings(a);
    return std::any_of(b.begin(), b.end(), [&](const ControlBinding& x) { return x.Down(in); });
}

bool Controls::DownInPlay(ControlAction a) {
    const engine::World* w = engine::World::current();
    return w && w->time().timeScale > 0.0 && Down(a);
}

bool Controls::Held(ControlAction a) {
    const engine::InputState& in = engine::input();
    const auto& b = Map().Bindings(a);
    return std::any_of(b.begin(), b.end(), [&](const ControlBinding& x) { return x.Held(in); });
}

bool Controls::Up(ControlAction a) {
    const engine::InputState& in = engine::input();
    const auto& b = Map().Bindings(a);
    // With two bindings held, releasing the first gives false and releasing the second gives true.
    return std::any_of(b.begin(), b.end(), [&](const ControlBinding& x) { return x.Up(in); }) && !Held(a);
}

float Controls::Value(ControlAction a) {
    const engine::InputState& in = engine::input();
    float v = 0.0f;
    // The maximum, not the sum: 1.0 and 0.4 give 1.0. No bindings give 0.
    for (const ControlBinding& b : Map().Bindings(a)) v = std::max(v, b.Value(in));
    return v;
}

engine::Vec2 Controls::MoveAxes() {
    using A = ControlAction;
    // Opposite actions cancel: right at 1.0 with left at 0.25 gives x = 0.75.
    return {Value(A::MoveRight) - Value(A::MoveLeft), Value(A::MoveForward) - Value(A::MoveBack)};
}

engine::Vec2 Controls::LookAxes() {
    using A = ControlAction;
    return {Value(A::LookRight) - Value(A::LookLeft), Value(A::LookUp) - Value(A::LookDown)};
}
