// The interface's per-frame work on the test HUD with a map list of 240 cards over it: layout,
// a hit test, the draw list and a tap; and the animation phase with many tweens and animators.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/support/FigureReporter.h"
#include "engine/animation/Animations.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The world that four of the benchmarks share: the HUD template plus a menu canvas with 240
// clickable cards, each with a sliced image, a button and a stretched title. The member order
// matters, because ui is looked up from the world and so has to be initialised after it.
struct HudWorld {
    engine::World world{engine::WorldOptions{NR_BENCH_RESOURCES}};
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);
    size_t elements = 0;
    int clicks = 0;

    HudWorld() {
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        ui.setScreenSize(Vec2(1920, 1080));
        auto hud = world.instantiate("templates/ui/TestHud");
        if (!hud) throw std::runtime_error(hud.error());
        GameObject* menu = world.createObject("Menu");
        menu->addComponent<engine::ui::Canvas>()->sortOrder = 5;
        for (int i = 0; i < 240; ++i) {
            GameObject* card = world.createObject("Card", menu);
            auto* rt = card->addComponent<engine::ui::RectTransform>();
            rt->anchorMin = rt->anchorMax = Vec2(0, 1);
            rt->pivot = Vec2(0, 1);
            rt->size = Vec2(110, 60);
            // Sixteen cards to a row, fifteen rows, measured from the parent's top left corner.
            // Card 17 is in column 1 of row 1, at x 138 and y -88. The last column ends at 1900
            // and the last row at 1032, so the whole grid fits the 1920 by 1080 screen.
            card->transform().setLocalPosition(Vec3(20 + (i % 16) * 118, -20 - (i / 16) * 68, 0));
            card->addComponent<engine::ui::Image>()->sprite.name = "panel";
            card->getComponent<engine::ui::Image>()->type = engine::ui::ImageType::Sliced;
            card->addComponent<engine::ui::Button>()->addClickListener([this] { ++clicks; });
            GameObject* label = world.createObject("Title", card);
            label->addComponent<engine::ui::RectTransform>()->stretch();
            label->addComponent<engine::ui::Text>()->text = "MAP " + std::to_string(i);
        }
        // Counted once, after the last card is in; it goes stale if objects are added later.
        elements = ui.layout().size();
    }
};

// Built on the first call and kept until the program ends, so the cards are made once and the
// click count runs on across benchmarks. If the template fails to load, the constructor throws and
// the next call tries again.
HudWorld& hud() {
    static HudWorld w;
    return w;
}

void BM_Layout(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hud().ui.layout());
    state.counters["elements"] = static_cast<double>(hud().elements);
}
BENCHMARK(BM_Layout);

// The point lies in the gap between two rows of cards: row 12 ends at 896 and row 13 starts at
// 904. Changing the card grid can put a card under it, and the test would then stop early.
void BM_HitTest(benchmark::State& state) {
    // A point over the HUD's attack button, below the whole card list: every element is tried.
    for (auto _ : state) benchmark::DoNotOptimize(hud().ui.hitTest(Vec2(1740, 900)));
}
BENCHMARK(BM_HitTest);

void BM_DrawList(benchmark::State& state) {
    engine::ui::UiDrawList list;  // reused from frame to frame, as the render phase does
    for (auto _ : state) {
        hud().ui.drawList(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_DrawList);

// Card 0 spans 20 to 130 across and 20 to 80 down, so a tap at (70, 45) lands inside it. The click
// count proves that the listener ran and that the time is not that of a miss.
void BM_Tap(benchmark::State& state) {
    for (auto _ : state) hud().ui.tap(Vec2(70, 45));
    if (hud().clicks == 0) state.SkipWithError("the tap hit no card");
}
BENCHMARK(BM_Tap);

void BM_Tweens(benchmark::State& state) {
    engine::World world;
    engine::Tweens& tweens = engine::Tweens::of(world);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(world.createObject("t"));
    for (auto _ : state) {
        // Refilling happens with the timer stopped, so only the update is measured. A tween lasts
        // 1000 seconds, or 60,000 steps of 1/60 second, so a refill after the first iteration is
        // rare.
        state.PauseTiming();
        if (tweens.count() < 1000)
            for (GameObject* o : objects)
                tweens.localScale(*o, Vec3(2.f), 1000.0).ease(engine::Ease::BackOut);
        state.ResumeTiming();
        tweens.afterUpdate(1.0 / 60.0, 1.0 / 60.0);
    }
}
BENCHMARK(BM_Tweens);

void BM_Animators(benchmark::State& state) {
    engine::registerAnimationComponents(engine::TypeRegistry::global());
    nlohmann::json clip = {{"loop", true}, {"curves", nlohmann::json::array()}};
    // These paths must match the names of the objects created below each Monster, or the curves
    // would have nothing to turn.
    const char* limbs[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"};
    for (const char* limb : limbs)
        clip["curves"].push_back({{"path", limb},
                                  {"property", "rotation"},
                                  {"interpolation", "smooth"},
                                  {"keys", {{0, {0, 0, 20}}, {0.4, {0, 0, -20}}, {0.8, {0, 0, 20}}}}});
    nlohmann::json doc = {{"states", {{{"name", "Run"}, {"animation", clip}}}}};
    // The clip is written inside the state itself, so the loader for clips given by path has
    // nothing to find and only returns failure.
    auto controller = engine::AnimatorController::fromJson(doc, "bench", [](const std::string& p) {
        return engine::Result<std::shared_ptr<const engine::AnimationClip>>::failure(p);
    });
    engine::World world;
    engine::Animations& animations = engine::Animations::of(world);
    for (int i = 0; i < 100; ++i) {
        GameObject* m = world.createObject("Monster");
        GameObject* body = world.createObject("Body", m);
        for (const char* limb : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) world.createObject(limb, body);
        m->addComponent<engine::Animator>()->setController(controller.value());
    }
    for (auto _ : state) animations.afterUpdate(1.0 / 60.0, 1.0 / 60.0);
}
BENCHMARK(BM_Animators);

}  // namespace

// A benchmark left out by a command line filter has no entry in the map, so its figure prints as
// 0. Reading the element count builds the HUD world if no benchmark has done so.
int main(int argc, char** argv) {
    auto ns = bench::runAll(argc, argv);
    bench::figure("ui_elements", static_cast<double>(hud().elements), "count");
    bench::figure("ui_layout", ns["BM_Layout"] / 1000.0, "us");
    bench::figure("ui_hit_test", ns["BM_HitTest"] / 1000.0, "us");
    bench::figure("ui_draw_list", ns["BM_DrawList"] / 1000.0, "us");
    bench::figure("ui_tap", ns["BM_Tap"] / 1000.0, "us");
    bench::figure("tweens_1000_update", ns["BM_Tweens"] / 1000.0, "us");
    bench::figure("animators_100_update", ns["BM_Animators"] / 1000.0, "us");
    return 0;
}
