/*
 * Checks how keys and pad inputs are added to the game's actions, stored, read back and turned
 * into presses. A ControlMap starts from the defaults, takes additions through Add and saves just
 * those additions as JSON text in the settings store. Controls answers for the map in use, follows
 * the store when the text changes there, and clears the additions from both on a reset. In the
 * last test the world and its input must exist before the map is set and frames are played.
 */
#include "game/controls/ControlMap.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSubsystem.h"
#include "game/controls/Controls.h"
#include "tests/support/TestSupport.h"

namespace {

using A = ControlAction;
using engine::Key;

ControlBinding key(Key k) {
    return ControlBinding::OfKey(k);
}
ControlBinding pad(PadInput p) {
    return ControlBinding::OfPad(p);
}

TEST(ControlMap, AddingKeepsTheGamesKeysOnTheirActionsAndShowsWhatIsShared) {
    ControlMap m = ControlMap::Defaults();
    struct Case {
        A action;
        ControlBinding binding;
        // E belongs to Attack by default, so offering it to Attack gives AlreadyThere and offering
        // it to Grenade gives Reserved. A key that was merely added, such as Q, may be shared.
        ControlMap::AddResult result;
    };
    // The order matters, as the cases build on one map: the second Q for Attack is AlreadyThere
    // because the first was added, and Q for Grenade is shared because Attack took it before.
    const Case cases[] = {
        {A::Attack, key(Key::Q), ControlMap::AddResult::Added},
        {A::Attack, key(Key::Q), ControlMap::AddResult::AlreadyThere},
        {A::Attack, key(Key::E), ControlMap::AddResult::AlreadyThere},
        {A::Grenade, key(Key::E), ControlMap::AddResult::Reserved},
        {A::MoveForward, key(Key::Escape), ControlMap::AddResult::Reserved},
        {A::HideHud, key(Key::G), ControlMap::AddResult::Reserved},
        {A::Grenade, key(Key::Q), ControlMap::AddResult::Added},  // shared with Attack
        {A::Pause, pad(PadInput::B), ControlMap::AddResult::Added},
        {A::LookLeft, key(Key::J), ControlMap::AddResult::Added},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.Add(c.action, c.binding), c.result)
            << ControlActionName(c.action) << " " << c.binding.Id();

    // A shared key shows from both sides, and an action is not listed as being in conflict with
    // itself.
    EXPECT_EQ(m.Conflicts(A::Attack), std::vector<A>{A::Grenade});
    EXPECT_EQ(m.Conflicts(A::Grenade), std::vector<A>{A::Attack});
    EXPECT_TRUE(m.Conflicts(A::Pause).empty());
    EXPECT_TRUE(ControlMap::Defaults().Conflicts(A::MoveForward).empty()) << "the defaults share nothing";
    EXPECT_FALSE(m.IsDefault(A::Attack, key(Key::Q)));
    EXPECT_TRUE(m.IsDefault(A::Attack, key(Key::E)));
    // Attack lists Q but not its default E, and the refused offers leave no trace. The actions
    // stand in alphabetical order, not in the order added: Pause was added before LookLeft.
    EXPECT_EQ(m.AddedText(),
              R"({"Attack":["key:Q"],"Grenade":["key:Q"],"LookLeft":["key:J"],"Pause":["pad:b"]})");
}

TEST(ControlMap, TheAdditionsSurviveARestartAndAResetRemovesThem) {
    test::TempDir dir;
    const auto file = dir.path() / "profile.db";
    {
        // The inner scope closes this store before the file is opened again, so the map loaded
        // below has really been through the file.
        auto store = engine::SettingsStore::open(file).valueOr(nullptr);
        ControlMap m = ControlMap::Defaults();
        m.Add(A::Attack, pad(PadInput::A));
        m.Add(A::BoosterSpeed, key(Key::Num1));
        ASSERT_TRUE(m.Save(store.get()));
    }
    auto store = engine::SettingsStore::open(file).valueOr(nullptr);
    const ControlMap loaded = ControlMap::Load(store.get());
    // Additions come after the defaults, in the list as in the game's own order.
    EXPECT_EQ(loaded.Bindings(A::Attack),
              (std::vector<ControlBinding>{key(Key::E), pad(PadInput::RightTrigger), pad(PadInput::A)}));
    EXPECT_EQ(loaded.Bindings(A::BoosterSpeed).back(), key(Key::Num1));
    // The entry from the first save is still in the file, so saving a map without additions has to
    // delete it, not just skip writing.
    ASSERT_TRUE(ControlMap::Defaults().Save(store.get()));
    EXPECT_FALSE(store->hasKey(ControlMap::kSettingsKey)) << "the defaults are no entry at all";

    // What cannot be read adds nothing, and never takes a default away.
    for (const char* text : {"not json", R"(["key:Q"])", R"({"Attack": "key:Q", "Nothing": ["key:Q"]})",
                             R"({"Attack": ["key:Nope", 7, "pad:thumb"], "Grenade": ["key:E"]})"}) {
        // The texts go wrong at different depths: no JSON, an array instead of an object, a string
        // where a list belongs beside an unknown action, and a list of unusable entries beside a
        // key reserved for Attack.
        store->setString(ControlMap::kSettingsKey, text);
        const ControlMap m = ControlMap::Load(store.get());
        EXPECT_EQ(m.AddedText(), "{}") << text;
        EXPECT_EQ(m.Bindings(A::Attack), ControlMap::Defaults().Bindings(A::Attack)) << text;
    }
}

TEST(ControlBinding, TriggersAndStickDirectionsPressPastHalfWay) {
    engine::InputState in;
    const ControlBinding rt = pad(PadInput::RightTrigger), up = pad(PadInput::LeftStickUp);
    // One call is one frame. beginFrame closes the frame before, which is what Down and Up compare
    // with.
    auto frame = [&](engine::GamepadAxis a, float v) {
        in.beginFrame();
        in.apply(engine::InputEvent::gamepadAxis(a, v));
    };
    frame(engine::GamepadAxis::TriggerRight, 0.4f);
    EXPECT_FALSE(rt.Held(in));
    // The value passes through below the press point: a trigger at 0.4 reads 0.4 and is still not
    // held.
    EXPECT_FLOAT_EQ(rt.Value(in), 0.4f);
    frame(engine::GamepadAxis::TriggerRight, 0.9f);
    // From 0.4 to 0.9 the trigger crosses half way, which is a press. From 0.9 to 0.95 it stays
    // past it, so it is held without a second press, and the fall to 0.1 is the release.
    EXPECT_TRUE(rt.Down(in));
    frame(engine::GamepadAxis::TriggerRight, 0.95f);
    EXPECT_TRUE(rt.Held(in));
    EXPECT_FALSE(rt.Down(in));
    frame(engine::GamepadAxis::TriggerRight, 0.1f);
    EXPECT_TRUE(rt.Up(in));
    // Up on a stick is its negative y.
    frame(engine::GamepadAxis::LeftY, -0.7f);
    EXPECT_TRUE(up.Down(in));
    EXPECT_FLOAT_EQ(up.Value(in), 0.7f);
    // The opposite direction reads 0, not -0.7, so the two halves of a stick axis do not cancel
    // out.
    EXPECT_FLOAT_EQ(pad(PadInput::LeftStickDown).Value(in), 0.0f);
    for (const ControlBinding& b : {rt, up, key(Key::Escape), pad(PadInput::DpadLeft)})
        EXPECT_EQ(ControlBinding::FromId(b.Id()), b) << b.Id();
    EXPECT_EQ(rt.Label(), "RT");
    EXPECT_EQ(key(Key::Escape).Label(), "ESCAPE");
}

TEST(Controls, AnAddedKeySetsOffItsActionAsTheDefaultOneDoes) {
    test::TempDir dir;
    auto store = engine::SettingsStore::open(dir.path() / "profile.db").valueOr(nullptr);
    engine::WorldOptions options{dir.path()};
    options.settings = store.get();
    engine::World world(options);
    auto* input = world.addSubsystem(std::make_unique<engine::InputSubsystem>());
    ControlMap m = ControlMap::Defaults();
    m.Add(A::Attack, key(Key::Q));
    ASSERT_TRUE(Controls::SetMap(m));

    // The three answers for one frame; the defaulted equality lets two whole plays be compared at
    // once.
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    auto play = [&](Key k) {
        // The key goes down at frame 0 and up at frame 2, so the four frames give press, hold,
        // release and one frame with the key up before the next play.
        auto script = engine::InputScript::parse(
            fmt::format("f0 key {0} down\nf2 key {0} up\n", engine::keyName(k)), "keys");
        input->setScript(std::move(*script));
        std::vector<Seen> seen;
        for (int f = 0; f < 4; ++f) {
            world.frame(1.0 / 60.0);
            seen.push_back({Controls::Down(A::Attack), Controls::Held(A::Attack), Controls::Up(A::Attack)});
        }
        return seen;
    };
    const auto withE = play(Key::E);
    EXPECT_EQ(play(Key::Q), withE);
    // Guards the comparison above, which two plays without a press would pass as well.
    EXPECT_TRUE(withE[0].down && withE[1].held && withE[2].up);
    // R is bound to nothing yet; it works at the end of the test, once the store names it.
    EXPECT_FALSE(play(Key::R)[0].down);

    // A reset is seen at once, and stored.
    ASSERT_TRUE(Controls::Reset());
    EXPECT_FALSE(play(Key::Q)[0].down);
    EXPECT_FALSE(store->hasKey(ControlMap::kSettingsKey));
    // The map follows the store when something else writes it (the prefs command between runs).
    store->setString(ControlMap::kSettingsKey, R"({"Attack": ["key:R"]})");
    EXPECT_TRUE(play(Key::R)[0].down);
}

}  // namespace
