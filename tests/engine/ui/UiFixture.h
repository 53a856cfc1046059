/*
 * Gives interface tests a HUD scene, a small sprite atlas and a temporary folder to load them
 * from. UiScene writes the files and registers the component types, then load() builds a new world
 * for a chosen screen size. Button bindings in the scene name handlers of ClickProbe on the Hud
 * object, so a test sends pointer events and reads the counters afterwards. The static helpers
 * find an element in the UiSystem's JSON dump and turn it into a point to press.
 */
#pragma once
// A small run HUD and a popup layer as scene data, with a component whose handlers count calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace test {

class ClickProbe : public engine::Component {
public:
    NR_COMPONENT(ClickProbe);
    // The counts start at zero with each loaded scene and are never reset, so a test that reuses a
    // world sees running totals.
    int pauses = 0, attacksDown = 0, attacksUp = 0, attackClicks = 0;
    void OnClickPause() { ++pauses; }
    void OnAttackDown() { ++attacksDown; }
    void OnAttackUp() { ++attacksUp; }
    void OnClickAttack() { ++attackClicks; }
    // The strings are what the scene's "handler" fields are matched against, so renaming one means
    // changing kHudScene too. This must run before a scene that uses ClickProbe is loaded.
    static void Register(engine::TypeRegistry& r) {
        r.add<ClickProbe>()
            .handler("OnClickPause", &ClickProbe::OnClickPause)
            .handler("OnAttackDown", &ClickProbe::OnAttackDown)
            .handler("OnAttackUp", &ClickProbe::OnAttackUp)
            .handler("OnClickAttack", &ClickProbe::OnClickAttack);
    }
};

// The popup canvas comes first in the file: drawing order follows the sort order only.
inline const char* kHudScene = R"({"objects": [
  {"name": "Popups", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
    {"name": "Backdrop", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.6]}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "ClickProbe"}], "children": [
    {"name": "Pause", "position": [-30, -30, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [120, 120]},
      {"type": "Image", "sprite": "pause_icon"},
      {"type": "Button", "onClick": [{"target": {"ref": "Hud"}, "component": "ClickProbe", "handler": "OnClickPause"}]}]},
    {"name": "Timer", "position": [0, -20, 0], "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "size": [300, 80]},
      {"type": "Text", "text": "00:00", "fontSize": 48}]},
    {"name": "Bar", "position": [0, 10, 0], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [-200, 40]},
      {"type": "Image", "sprite": "panel", "imageType": "filled", "fillAmount": 0.25}]},
    {"name": "Stick", "position": [60, 60, 0], "scale": [0.5, 0.5, 1], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [300, 300]},
      {"type": "Image", "sprite": "panel", "imageType": "sliced"}], "children": [
      {"name": "Knob", "components": [{"type": "RectTransform", "size": [120, 120]}, {"type": "Image"}]}]},
    {"name": "Attack", "position": [-180, 180, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [260, 260]},
      {"type": "Image"},
      {"type": "Button",
       "onPress": [{"target": {"ref": "Hud"}, "handler": "OnAttackDown"}],
       "onRelease": [{"target": {"ref": "Hud"}, "handler": "OnAttackUp"}],
       "onClick": [{"target": {"ref": "Hud"}, "handler": "OnClickAttack"}]}], "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"}]},
      {"name": "Label", "position": [0, -100, 0], "components": [
        {"type": "RectTransform", "size": [260, 60]}, {"type": "Text", "text": "FIRE"}]}]},
    {"name": "Grenade", "position": [-380, 250, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [160, 160]},
      {"type": "Image"}]}
  ]}
]})";

// The sprites lie side by side in the top half of a 64 by 64 image. Panel's border of 8 on each
// side leaves a 16 by 16 middle for sliced drawing. SetUp writes only this description and no
// test.png.
inline const char* kAtlas = R"({"image": "test.png", "width": 64, "height": 64, "sprites": {
  "pause_icon": {"rect": [0, 0, 32, 32]},
  "panel": {"rect": [32, 0, 32, 32], "border": [8, 8, 8, 8]}}})";

class UiScene : public ::testing::Test {
protected:
    // Runs before each test on the one global registry, so registering the same types again has to
    // be harmless. The "test" line in index.txt is the name of test.json without its extension.
    void SetUp() override {
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        ClickProbe::Register(engine::TypeRegistry::global());
        dir.write("sprites/test.json", kAtlas);
        dir.write("sprites/index.txt", "test\n");
        dir.write("scenes/Hud.json", kHudScene);
    }
    /// A world with the HUD loaded on a screen of that size.
    std::unique_ptr<engine::World> load(engine::Vec2 screen = {1920.f, 1080.f}) {
        auto w = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
        // The size is set before the scene is loaded, and this call also makes sure the world has
        // its interface system by then.
        engine::ui::UiSystem::of(*w).setScreenSize(screen);
        // A failed load is recorded but the world is still returned, because ASSERT cannot be used
        // in a function with a result.
        EXPECT_TRUE(w->loadSceneNow("Hud"));
        return w;
    }
    // Returns a copy of the first node with that name, visible or not, so names looked up here
    // should be unique in the scene. An unknown name fails the test and gives a null value, which
    // centre() cannot take.
    static nlohmann::json node(const nlohmann::json& dump, const std::string& name) {
        for (const auto& n : dump["nodes"])
            if (n["name"] == name) return n;
        ADD_FAILURE() << "no node " << name;
        return {};
    }
    // The point is in screen pixels with y counted downwards, ready for pointerDown or tap:
    // Attack, 180 units in from the bottom-right corner, gives (1740, 900) at 1920x1080.
    static engine::Vec2 centre(const nlohmann::json& n) {
        return {n["center"][0].get<float>(), n["center"][1].get<float>()};
    }
    // Belongs to the fixture object, so each test has its own folder, and it outlives the worlds
    // created in the test body.
    TempDir dir;
};

}  // namespace test
